#include "headless/HeadlessBackend.h"

namespace headless {
void Install() {}
}
