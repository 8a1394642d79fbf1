import { describe, expect, it } from 'vitest'
import { escolhaImpressoraEscPos, nomeDaEscolha, valorNenhuma } from './escolhaImpressora'

const lista = { filas: ['EPSON_TM', ' Elgin i9 ', 'COM3'], portas: ['/dev/ttyUSB0', 'com3 '] }

describe('escolhaImpressoraEscPos', () => {
  it.each<[string, string, string | null]>([
    ['empty: "Nenhuma"', '  ', null],
    ['other case and blanks match the listed queue', '  elgin I9', ' Elgin i9 '],
    ['a port and a queue with the same name: the port', 'COM3', 'com3 '],
    ['a port by its path', '/DEV/TTYUSB0 ', '/dev/ttyUSB0'],
  ])('%s', (_caso, salvo, mostrado) => {
    const e = escolhaImpressoraEscPos(lista, salvo)
    expect(e.configurada).toBeNull()
    if (mostrado === null) expect(e.valor).toBe(valorNenhuma)
    else expect(nomeDaEscolha(e, e.valor)).toBe(mostrado)
  })

  it('a saved printer that is not listed stays chosen in a group of its own, trimmed', () => {
    const e = escolhaImpressoraEscPos(lista, ' ELGIN_VELHA ')
    expect(e.configurada).toEqual({ valor: 'configurada', nome: 'ELGIN_VELHA' })
    expect(e.valor).toBe('configurada')
    expect(nomeDaEscolha(e, e.valor)).toBe('ELGIN_VELHA')
    // with nothing listed at all, too
    expect(escolhaImpressoraEscPos({ filas: [], portas: [] }, 'X').configurada?.nome).toBe('X')
  })

  it('choosing stores the entry exactly as listed; "Nenhuma" stores an empty text', () => {
    const e = escolhaImpressoraEscPos(lista, '')
    expect(e.portas.map((o) => nomeDaEscolha(e, o.valor))).toEqual(['/dev/ttyUSB0', 'com3 '])
    expect(e.filas.map((o) => nomeDaEscolha(e, o.valor))).toEqual(['EPSON_TM', ' Elgin i9 ', 'COM3'])
    expect(nomeDaEscolha(e, valorNenhuma)).toBe('')
    expect(nomeDaEscolha(e, 'configurada')).toBeNull()
    // a port and a queue of the same name are two options
    expect(new Set([...e.portas, ...e.filas].map((o) => o.valor)).size).toBe(5)
  })
})
