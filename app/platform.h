#pragma once
// Desktop set-up done once, before the first window.

namespace varnelo {

// Sets the default GUI font and the stylesheet that lets native controls take the
// exact pixel sizes the templates give them.
void InitPlatform();

}  // namespace varnelo
