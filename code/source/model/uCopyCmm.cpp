#include "model/uCopyCmm.h"
