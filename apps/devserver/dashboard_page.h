#pragma once
// The dashboard's HTML page, with its script: it reads everything through the JSON routes.
#include <string>

namespace devserver {

const std::string& DashboardPage();

}  // namespace devserver
