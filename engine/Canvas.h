#pragma once
// The drawing hooks live with the rest of the backend contract.
#include "Backend.h"
