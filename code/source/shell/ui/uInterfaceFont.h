#pragma once
// The application font follows the language in use: the platform's font
// while it covers the language, else an installed font that does (so a
// Chinese interface never shows boxes).

// Call before the windows are created and after every language switch.
void ApplyInterfaceFont();
