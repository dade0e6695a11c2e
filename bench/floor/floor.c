/* The floor of the call path: a minimal extension module doing the work of a
 * few of the library's routines, each written by hand for its own arguments
 * (METH_FASTCALL, no parsing library, no generic steps). bench/bench_f2py.py
 * builds it on demand and times our routines against it. Each function takes
 * the same arguments and returns the same results as ours for the
 * benchmark's inputs; other inputs are refused with TypeError. */
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>

#include "lamina_update.h"

static int as_double(PyObject* o, double* v) {
  *v = PyFloat_AsDouble(o);
  return !(*v == -1.0 && PyErr_Occurred());
}

static int as_int(PyObject* o, int* v) {
  long x = PyLong_AsLong(o);
  if (x == -1 && PyErr_Occurred()) return 0;
  *v = (int)x;
  return 1;
}

/* A float64 array of the given rank; its data are read through its strides. */
static PyArrayObject* doubles(PyObject* o, int rank) {
  if (!PyArray_Check(o) || PyArray_TYPE((PyArrayObject*)o) != NPY_DOUBLE || PyArray_NDIM((PyArrayObject*)o) != rank) {
    PyErr_SetString(PyExc_TypeError, "expected a float64 array");
    return NULL;
  }
  return (PyArrayObject*)o;
}

#define AT2(a, i, j) (*(const double*)(PyArray_BYTES(a) + (i) * PyArray_STRIDE(a, 0) + (j) * PyArray_STRIDE(a, 1)))

static PyArrayObject* new_fortran(int rank, npy_intp* dims) {
  return (PyArrayObject*)PyArray_New(&PyArray_Type, rank, dims, NPY_DOUBLE, NULL, NULL, 0, NPY_ARRAY_F_CONTIGUOUS, NULL);
}

static int expect(Py_ssize_t nargs, Py_ssize_t n) {
  if (nargs == n) return 1;
  PyErr_Format(PyExc_TypeError, "expected %zd arguments", n);
  return 0;
}

static PyObject* real_swap(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
  double a, b;
  if (!expect(nargs, 2) || !as_double(args[0], &a) || !as_double(args[1], &b)) return NULL;
  PyObject* r = PyTuple_New(2);
  if (!r) return NULL;
  PyTuple_SET_ITEM(r, 0, PyFloat_FromDouble(b));
  PyTuple_SET_ITEM(r, 1, PyFloat_FromDouble(a));
  return r;
}

static PyObject* symmetrize(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
  PyArrayObject* a;
  if (!expect(nargs, 1) || !(a = doubles(args[0], 2))) return NULL;
  npy_intp n = PyArray_DIM(a, 0);
  if (PyArray_DIM(a, 1) != n) return PyErr_Format(PyExc_ValueError, "expected a square array");
  npy_intp dims[2] = {n, n};
  PyArrayObject* out = new_fortran(2, dims);
  if (!out) return NULL;
  double* s = (double*)PyArray_DATA(out);
  /* Each zero entry is taken from the other triangle. */
  for (npy_intp j = 0; j < n; ++j)
    for (npy_intp i = 0; i < n; ++i) s[i + j * n] = AT2(a, i, j) != 0.0 ? AT2(a, i, j) : AT2(a, j, i);
  return (PyObject*)out;
}

static PyObject* matrixsum(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
  PyArrayObject *a, *b;
  if (!expect(nargs, 2) || !(a = doubles(args[0], 2)) || !(b = doubles(args[1], 2))) return NULL;
  npy_intp n = PyArray_DIM(a, 0), m = PyArray_DIM(a, 1);
  if (PyArray_DIM(b, 0) != n || PyArray_DIM(b, 1) != m) return PyErr_Format(PyExc_ValueError, "shapes differ");
  npy_intp dims[2] = {n, m};
  PyArrayObject* out = new_fortran(2, dims);
  if (!out) return NULL;
  double* s = (double*)PyArray_DATA(out);
  for (npy_intp j = 0; j < m; ++j)
    for (npy_intp i = 0; i < n; ++i) s[i + j * n] = AT2(a, i, j) + AT2(b, i, j);
  return (PyObject*)out;
}

static PyObject* clen_trim(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
  Py_ssize_t n;
  const char* s;
  if (!expect(nargs, 1) || !(s = PyUnicode_AsUTF8AndSize(args[0], &n))) return NULL;
  while (n > 0 && s[n - 1] == ' ') --n;
  return PyLong_FromSsize_t(n);
}

/* A contiguous float64 vector of at least n elements. */
static const double* vector(PyObject* o, npy_intp n) {
  PyArrayObject* a = doubles(o, 1);
  if (!a) return NULL;
  if (!PyArray_IS_C_CONTIGUOUS(a) || PyArray_DIM(a, 0) < n) {
    PyErr_SetString(PyExc_TypeError, "expected a contiguous float64 vector");
    return NULL;
  }
  return (const double*)PyArray_DATA(a);
}

/* umat_lamina for six stress components from nine elastic constants (the
 * update of lamina_update.h), the stresses kept as state variables; input
 * that is not finite refused as ours refuses it (stress and tangent zero,
 * state and energy as they came). */
static PyObject* umat_lamina(PyObject* self, PyObject* const* args, Py_ssize_t nargs) {
  enum { STRESS, STATEV, SSE, SPD, SCD, RPL, DDSDDT, DRPLDE, DRPLDT, STRAN, DSTRAN, TIME, DTIME, TEMP, DTEMP, PREDEF,
         DPRED, MATERL, NDI, NSHR, PROPS, COORDS, DROT, PNEWDT, CELENT, DFGRD0, DFGRD1, NOEL, NPT, KSLAY, KSPT, JSTEP,
         KINC, NARGS };
  if (!expect(nargs, NARGS)) return NULL;
  double sse, spd, scd, rpl, drpldt, dtime, temp, dtemp, pnewdt, celent;
  int ndi, nshr, noel, npt, kslay, kspt, kinc;
  if (!as_double(args[SSE], &sse) || !as_double(args[SPD], &spd) || !as_double(args[SCD], &scd) ||
      !as_double(args[RPL], &rpl) || !as_double(args[DRPLDT], &drpldt) || !as_double(args[DTIME], &dtime) ||
      !as_double(args[TEMP], &temp) || !as_double(args[DTEMP], &dtemp) || !as_double(args[PNEWDT], &pnewdt) ||
      !as_double(args[CELENT], &celent) || !as_int(args[NDI], &ndi) || !as_int(args[NSHR], &nshr) ||
      !as_int(args[NOEL], &noel) || !as_int(args[NPT], &npt) || !as_int(args[KSLAY], &kslay) ||
      !as_int(args[KSPT], &kspt) || !as_int(args[KINC], &kinc))
    return NULL;
  if (ndi != 3 || nshr != 3) return PyErr_Format(PyExc_ValueError, "six stress components only");
  Py_ssize_t len;
  if (!PyUnicode_AsUTF8AndSize(args[MATERL], &len)) return NULL;
  const double *stress_in = vector(args[STRESS], 6), *statev_in = vector(args[STATEV], 0),
               *stran = vector(args[STRAN], 6), *dstran = vector(args[DSTRAN], 6), *p = vector(args[PROPS], 9);
  if (!stress_in || !statev_in || !stran || !dstran || !p || !vector(args[DDSDDT], 6) || !vector(args[DRPLDE], 6) ||
      !vector(args[TIME], 2) || !vector(args[PREDEF], 1) || !vector(args[DPRED], 1) || !vector(args[COORDS], 3) ||
      !doubles(args[DROT], 2) || !doubles(args[DFGRD0], 2) || !doubles(args[DFGRD1], 2))
    return NULL;
  if (!PyArray_Check(args[JSTEP]) || PyArray_TYPE((PyArrayObject*)args[JSTEP]) != NPY_INT32)
    return PyErr_Format(PyExc_TypeError, "jstep: expected an int32 array");
  npy_intp nstatv = PyArray_DIM((PyArrayObject*)args[STATEV], 0), six = 6, dims[2] = {6, 6};
  PyArrayObject* stress_a = new_fortran(1, &six);
  PyArrayObject* statev_a = new_fortran(1, &nstatv);
  PyArrayObject* c_a = new_fortran(2, dims);
  if (!stress_a || !statev_a || !c_a) {
    Py_XDECREF(stress_a);
    Py_XDECREF(statev_a);
    Py_XDECREF(c_a);
    return NULL;
  }
  double *stress = (double*)PyArray_DATA(stress_a), *statev = (double*)PyArray_DATA(statev_a),
         *c = (double*)PyArray_DATA(c_a);
  memcpy(statev, statev_in, (size_t)nstatv * sizeof(double));

  double energy = sse;
  if (qw_hand_lamina_inputs_finite(stress_in, stran, dstran, statev_in, nstatv, p)) {
    energy = qw_hand_lamina_update(stress, c, stran, dstran, p);
    if (nstatv > 5) memcpy(statev, stress, 6 * sizeof(double));
  } else {
    qw_hand_lamina_refuse(stress, c);
  }

  PyObject* r = PyTuple_New(7);
  if (!r) {
    Py_DECREF(stress_a);
    Py_DECREF(statev_a);
    Py_DECREF(c_a);
    return NULL;
  }
  PyTuple_SET_ITEM(r, 0, (PyObject*)stress_a);
  PyTuple_SET_ITEM(r, 1, (PyObject*)statev_a);
  PyTuple_SET_ITEM(r, 2, (PyObject*)c_a);
  PyTuple_SET_ITEM(r, 3, PyFloat_FromDouble(energy));
  PyTuple_SET_ITEM(r, 4, PyFloat_FromDouble(0.0));
  PyTuple_SET_ITEM(r, 5, PyFloat_FromDouble(0.0));
  PyTuple_SET_ITEM(r, 6, PyFloat_FromDouble(pnewdt));
  return r;
}

/* Takes any arguments, by position or by keyword, and does nothing: what the
 * interpreter itself spends passing a call's arguments to a function. */
static PyObject* pass_arguments(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  (void)self;
  (void)args;
  (void)nargs;
  (void)kwnames;
  Py_RETURN_NONE;
}

static PyMethodDef methods[] = {
    {"real_swap", (PyCFunction)(void (*)(void))real_swap, METH_FASTCALL, NULL},
    {"symmetrize", (PyCFunction)(void (*)(void))symmetrize, METH_FASTCALL, NULL},
    {"matrixsum", (PyCFunction)(void (*)(void))matrixsum, METH_FASTCALL, NULL},
    {"clen_trim", (PyCFunction)(void (*)(void))clen_trim, METH_FASTCALL, NULL},
    {"umat_lamina", (PyCFunction)(void (*)(void))umat_lamina, METH_FASTCALL, NULL},
    {"pass_arguments", (PyCFunction)(void (*)(void))pass_arguments, METH_FASTCALL | METH_KEYWORDS, NULL},
    {NULL, NULL, 0, NULL},
};

static struct PyModuleDef module = {PyModuleDef_HEAD_INIT, "qwelta_floor", NULL, -1, methods};

PyMODINIT_FUNC PyInit_qwelta_floor(void) {
  import_array();
  return PyModule_Create(&module);
}
