"""trafo: designs of single-phase power transformers, shell-type or toroidal.

The design function of trafo and trafo-batch itself, not a subprocess: a call gives exactly the
numbers trafo-batch gives, bit for bit.

    import trafo
    problem = trafo.Problem.example().replace(Pg=50, F=50)   # the README's problem, changed
    problem = trafo.read_data_file("data.txt")        # or trafo's data file
    d = trafo.design(problem, type="shell", criterion="mass")
    print(d.obj, d.kpd, d.point)                      # the fields of trafo-batch's CSV
    print(d.report())                                 # trafo's report
    columns = trafo.sweep(problem, type=["shell", "toroid"], sweep={"F": "50:2000:40"})

trafo.Problem        the 18 parameters and the 10 bounds of the search box
trafo.read_data_file reads trafo's data file; Problem.write_data_file writes it
trafo.design         one design, a trafo.Design
trafo.sweep          many designs on threads, numpy columns (or a pandas DataFrame)
trafo.pareto         the trade-off front of the criterion and a quantity, columns likewise
trafo.rectifier      the steady state of a rectifier into a smoothing capacitor
trafo.DesignStop     a design that stops, with trafo's stop code
trafo.DesignNote     the warning of a run's notes (a front's points, a catalogue's choice, stops)
"""

from ._version import __version__
from ._catalogue import cores, materials
from ._design import Design, design
from ._errors import DesignNote, DesignStop
from ._problem import Problem, read_data_file
from ._rectifier import rectifier
from ._sweep import sweep
from ._pareto import pareto

from . import _core

#: The names of trafo-batch's CSV columns, in order: the keys of trafo.sweep's result and of
#: Design.to_dict() (with several secondaries, the further ones' fields U3 ... follow them).
FIELDS = tuple(_core.FIELDS)

__all__ = ["__version__", "Design", "DesignNote", "DesignStop", "FIELDS", "Problem", "cores", "design",
           "materials", "pareto",
           "read_data_file", "rectifier", "sweep"]
