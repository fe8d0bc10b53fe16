/*
 * Formats a message as three lines; a missing type is shown as "null".
 */
#include "app/message.h"

namespace vuz {

std::string Message::ToString() const {
  return "Notification Name: " + m_name + "\nBody:" + m_body.ToString() +
         "\nType:" + (m_type ? *m_type : std::string("null"));
}

}  // namespace vuz
