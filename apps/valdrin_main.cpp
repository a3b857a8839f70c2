// The record editor: everything happens in its application object.
#include "viewer/ui/vrn_app.h"

wxIMPLEMENT_APP(CVrnApp);
