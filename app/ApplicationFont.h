#pragma once

namespace Kelvo {

// The windows are laid out for the classic 8.25 pt dialog font; Arial's metric twin stands in.
// Set once the application exists, before the first window.
void SetApplicationFont();

} // namespace Kelvo
