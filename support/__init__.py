"""What the tests and the check scripts share: turned frames, elastic stiffnesses, the arguments of a UMAT call,
a Shokrieh ply and its step table, the cure data sets of a curing ply. numpy and the module only; nothing here
imports from tests/ or scripts/."""
