# PyQSO's ADIF module (Debian's pyqso) on an ADIF file: read and parse it
# as PyQSO does when it imports a log; prints the seconds and the records.
import sys
import time

sys.path.insert(0, "/usr/lib/python3/dist-packages")
from pyqso.adif import ADIF  # noqa: E402

start = time.monotonic()
records = ADIF().read(sys.argv[1])
print("pyqso: %d records; read and parse %.2f s" % (len(records), time.monotonic() - start))
