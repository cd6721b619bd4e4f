#include "Clock.h"

#include "Application.h"

namespace plat {

double Now() { return Application::current().clock().now(); }

}
