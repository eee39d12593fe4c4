#pragma once
// Without a desktop session (a virtual display, a remote shell) there is no
// runtime folder; Qt would warn about it on every start and then use a
// private folder of its own. This names that folder first, quietly.
void EnsureRuntimeFolder();
