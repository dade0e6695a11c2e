// Everything of the vector and matrix arithmetic in one include.
#pragma once

#include "numerics/arithmetic_forms.hpp"
#include "numerics/arithmetic_inplace.hpp"
#include "numerics/arithmetic_norms.hpp"
#include "numerics/arithmetic_percentile.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/arithmetic_scalar.hpp"
