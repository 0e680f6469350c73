// Parses every .sql file under a saved output folder as T-SQL and prints one JSON object: how many
// statements were parsed and every one the parser refused, with its file and the parser's message.
// A script is split into batches at its GO lines; a batch of a module script is one statement (the
// module's definition), every other script holds one statement per line.
'use strict';
const fs = require('fs');
const path = require('path');
const { Parser } = require('node-sql-parser');

const sqlparser = require('@guanmingchiu/sqlparser-ts');

// The two parsers run on every statement: datafusion-sqlparser-rs with its MsSql dialect, and
// node-sql-parser with its transactsql dialect.
const nodeParser = new Parser();
const parsers = {
  'sqlparser-rs mssql': (sql) => sqlparser.parse(sql, 'mssql'),
  'node-sql-parser transactsql': (sql) => nodeParser.astify(sql, { database: 'transactsql' }),
};

function walk(dir, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, out);
    else if (entry.name.toLowerCase().endsWith('.sql')) out.push(full);
  }
  return out;
}

function statementsOf(file, text) {
  const isModule = file.split(path.sep).includes('Programmability');
  const lines = text.split('\r\n');
  if (lines.length && lines[lines.length - 1] === '') lines.pop();
  const batches = [[]];
  for (const line of lines) {
    if (line.trim().toUpperCase() === 'GO') batches.push([]);
    else batches[batches.length - 1].push(line);
  }
  const statements = [];
  for (const batch of batches) {
    if (isModule && batches.length > 1 && batch !== batches[0]) {
      const body = batch.join('\n').trim();
      if (body) statements.push({ kind: 'module', sql: body });
    } else {
      // One statement per line, but a string literal may hold line breaks: a line that leaves a
      // quote open continues on the next.
      let pending = null;
      for (const line of batch) {
        pending = pending === null ? line : pending + '\r\n' + line;
        if ((pending.split("'").length - 1) % 2 === 0) {
          if (pending.trim()) statements.push({ kind: 'line', sql: pending });
          pending = null;
        }
      }
      if (pending !== null && pending.trim()) statements.push({ kind: 'line', sql: pending });
    }
  }
  return statements;
}

function kindOf(sql) {
  const m = /^\s*(\w+)(\s+\w+)?/.exec(sql);
  return m ? (m[1] + (m[2] || '')).replace(/\s+/g, ' ').toLowerCase() : '?';
}

async function main() {
  await sqlparser.init();
  const root = process.argv[2];
  const result = { files: 0, statements: 0, parsers: {} };
  for (const name of Object.keys(parsers)) result.parsers[name] = { parsed: 0, byKind: {}, refused: [] };
  // The scripts' bytes are in the ANSI code page; read as latin1 (no byte above 0x7F is SQL syntax).
  for (const file of walk(root, []).sort()) {
    result.files++;
    const text = fs.readFileSync(file).toString('latin1');
    for (const st of statementsOf(file, text)) {
      result.statements++;
      const kind = st.kind === 'module' ? 'module: ' + kindOf(st.sql) : kindOf(st.sql);
      for (const [name, parse] of Object.entries(parsers)) {
        const r = result.parsers[name];
        const k = (r.byKind[kind] = r.byKind[kind] || { parsed: 0, refused: 0 });
        try {
          parse(st.sql);
          r.parsed++;
          k.parsed++;
        } catch (e) {
          k.refused++;
          r.refused.push({ file: path.relative(root, file), kind, module: st.kind === 'module',
                           sql: st.sql.slice(0, 160), error: String(e && e.message || e).split('\n')[0].slice(0, 200) });
        }
      }
    }
  }
  process.stdout.write(JSON.stringify(result, null, 1) + '\n');
}
main().catch((e) => { console.error(e); process.exit(1); });
