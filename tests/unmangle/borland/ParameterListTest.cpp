#include "BorlandTestSupport.h"
