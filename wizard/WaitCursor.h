#pragma once

// The wait cursor while the wizard asks a gateway (when there is a window system).
namespace WaitCursor {

void show(bool busy);

} // namespace WaitCursor
