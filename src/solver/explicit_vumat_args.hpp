// The Python face of the explicit material-point argument list, shared by the
// explicit damage routines; `straininc` takes the given intent and type.
#pragma once

// Expands to a single string literal of semicolon-separated "name: type" entries, with sizes given
// by other arguments or read from array shapes (nblock from the rows of coordmp, nstatev from the
// columns of stateold). The `straininc` argument is joined by literal concatenation, so it must
// itself be a string literal. Only stressnew, statenew and the two new energies are marked out.
#define QW_VUMAT_ARGS(straininc)                                                                          \
  "nblock: i = shape(coordmp, 0); ndir: i; nshr: i; nstatev: i = shape(stateold, 1); "                    \
  "nfieldv: i = shape(fieldold, 1); nprops: i = shape(props, 0); lanneal: i; steptime: d; totaltime: d; " \
  "dt: d; cmname: s(80); coordmp: d(nblock,*); charlength: d(nblock,3); props: d(nprops); "               \
  "density: d(nblock); straininc: " straininc "(nblock,ndir+nshr); relspininc: d(nblock,nshr); "          \
  "tempold: d(nblock); stretchold: d(nblock,ndir+nshr); defgradold: d(nblock,ndir+nshr+nshr); "           \
  "fieldold: d(nblock,nfieldv); stressold: d(nblock,ndir+nshr); stateold: d(nblock,nstatev); "            \
  "enerinternold: d(nblock); enerinelasold: d(nblock); tempnew: d(nblock); "                              \
  "stretchnew: d(nblock,ndir+nshr); defgradnew: d(nblock,ndir+nshr+nshr); fieldnew: d(nblock,nfieldv); "  \
  "stressnew: out d(nblock,ndir+nshr); statenew: out d(nblock,nstatev); enerinternnew: out d(nblock); "   \
  "enerinelasnew: out d(nblock)"
