#pragma once
// Every control kind of the program, one line each. A kind lives in its own folder
// under controls/: its model and descriptor k<Kind>Kind (<kind>.h/.cpp) and its view
// Create<Kind>View (<kind>_widget.cpp). The model's kind table and the toolkit's view
// table are both made from this list.

#define VARNELO_CONTROL_KINDS(KIND) \
  KIND(Window)                      \
  KIND(EditBox)                     \
  KIND(PicBox)                      \
  KIND(ShapeBox)                    \
  KIND(GroupBox)                    \
  KIND(Label)                       \
  KIND(Button)                      \
  KIND(RadioBox)                    \
  KIND(VScrollBar)                  \
  KIND(HyperLinker)                 \
  KIND(Timer)                       \
  KIND(HtmlViewer)                  \
  KIND(Tab)
