"""A first look at the library: shared records and a few routines."""
import numpy as np

import _qwelta as q

q.jobdata.jobname = "demo"
q.jobdata.stepid = [0, 2, 3]
q.debugdata.edebug = 7
print("job name   :", q.jobdata.jobname[()].decode())
print("step kinds :", q.jobdata.stepid)
print("debug elem :", int(q.debugdata.edebug))
print("3x3 shifted identity:\n", q.utility.geteyematrix(3, k=1))
print("vector split:\n", q.utility.vectorsplit(np.arange(1.0, 7.0), 2))
