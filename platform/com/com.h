#pragma once
// Everything a server or a client of the component-object layer uses, in one include.

#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/connection_point.h"
#include "platform/com/dispatch.h"
#include "platform/com/dispatch_driver.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/error_info.h"
#include "platform/com/event_sink.h"
#include "platform/com/object.h"
#include "platform/com/server_module.h"
#include "platform/com/variant.h"
