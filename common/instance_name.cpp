/*
 * Builds the guard's shared name by joining its parts unchanged.
 */
#include "common/instance_guard.h"

#include "common/product.h"

wxString SingleInstanceName(const wxString& userName)
{
    return kProductName + "-" + userName;
}
