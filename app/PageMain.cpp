// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageStartup.h"

int main()
{
    RunPage(TDrill());
}
