// What @sabaki/sgf, an SGF reader independent of ours, reads from files: the record tests
// compare their own reading with this one.
//
// node read_sgf.js <folder holding node_modules> [--encoding=<name>] <file>...
//
// For each file one line "file" (or "error" when the reader refuses it), then the first game
// tree's nodes in pre-order: "node <index of the parent node, -1 for the root>", each followed by
// one line per property, "prop <identifier>" and " =<hex>" per value: the value's UTF-8 bytes in
// hex, so that any text survives the pipe. Without --encoding the reader follows the file's CA.
'use strict'

const [modules, ...rest] = process.argv.slice(2)
const sgf = require(require.resolve('@sabaki/sgf', {paths: [modules]}))

let encoding = null
const out = []
for (const arg of rest) {
  if (arg.startsWith('--encoding=')) {
    encoding = arg.slice('--encoding='.length)
    continue
  }
  let trees
  try {
    trees = sgf.parseFile(arg, encoding ? {encoding} : {})
  } catch (error) {
    out.push('error')
    continue
  }
  out.push('file')
  if (trees.length === 0) continue
  const stack = [[trees[0], -1]]
  let index = 0
  while (stack.length > 0) {
    const [node, parent] = stack.pop()
    const self = index++
    out.push(`node ${parent}`)
    for (const [id, values] of Object.entries(node.data)) {
      const hex = values.map(v => ' =' + Buffer.from(v, 'utf8').toString('hex'))
      out.push(`prop ${id}${hex.join('')}`)
    }
    for (let i = node.children.length - 1; i >= 0; --i) stack.push([node.children[i], self])
  }
}
process.stdout.write(out.join('\n') + '\n')
