// The whole control library.
#pragma once

#include "../sysutils/Classes.h"
#include "ComCtrls.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Dispatch.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "Menus.h"
#include "Spin.h"
#include "StdCtrls.h"
#include "../sysutils/SysUtils.h"
