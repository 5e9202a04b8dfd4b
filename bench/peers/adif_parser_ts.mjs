// adif-parser-ts (npm) on an ADIF file: parse the whole file, then write it
// back with the package's formatter; prints the seconds of each and the
// number of records.
import { readFileSync, writeFileSync } from 'node:fs';
import { AdifParser, AdifFormatter } from 'adif-parser-ts';

const [input, output] = process.argv.slice(2);
const text = readFileSync(input, 'latin1');
let start = process.hrtime.bigint();
const parsed = AdifParser.parseAdi(text);
const parseSeconds = Number(process.hrtime.bigint() - start) / 1e9;
start = process.hrtime.bigint();
writeFileSync(output, AdifFormatter.formatAdi(parsed));
const writeSeconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`adif-parser-ts: ${parsed.records.length} records; parse ${parseSeconds.toFixed(2)} s, write ${writeSeconds.toFixed(2)} s`);
