#include "floaterror.h"

namespace airduel {

void raiseFloatError(const char* message) { throw FloatError(message); }

}  // namespace airduel
