#include "services/CNotifications.h"

namespace Kordan {
void CNotifications::Init() { initialised_ = true; }
}  // namespace Kordan
