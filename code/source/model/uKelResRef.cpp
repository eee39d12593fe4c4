/*
 * Keeps the single process-wide resource lookup, null until SetResLookup stores one.
 */
#include "model/uKelResRef.h"

namespace {
// Only stored and returned here, never deleted.
TKelResLookup* g_lookup = nullptr;
}

TKelResLookup* ResLookup() { return g_lookup; }
void SetResLookup(TKelResLookup* lookup) { g_lookup = lookup; }
