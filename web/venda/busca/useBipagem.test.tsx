// @vitest-environment jsdom
// The scanner line on a rendered sale tab, over the seeded shop in the real host: what a
// scan inserts, what each refusal says and what it leaves on the line, the variation
// choice, the search dialog, the stock authorisation and the typed reference, and the
// order of quick scans.
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react'
import { useCallback, useRef, useState, type ReactNode } from 'react'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { LiberacaoProvider } from '../../seguranca/liberacao'
import { sessao } from '../../seguranca/sessao'
import { iniciarTraducoes } from '../../shell/i18n'
import { toast } from '../../shell/ui/Toaster'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { ajustarPdv, limparTabelas, prepararLoja } from '../../testes/lojaDeTeste'
import { balancaStore } from '../balanca'
import { vendaService } from '../ciclo'
import { filaDeItens } from '../itens/filaDeItens'
import type { AbaVenda } from '../modeloVenda'
import { criarAba } from '../regrasCarrinho'
import { ReferenciaProvider } from '../checkout/ReferenciaProvider'
import { intervaloMaximoDoLeitor } from '../checkout/pareceLeitor'
import { useBipagem, useTextoDaLinha, type Bipagem, type TextoDaLinha } from './useBipagem'

// The dialog comes after host round trips, which a loaded machine slows well past the default second.
const ESPERA_DE_TELA = 15000

usarHostDeTeste()
iniciarTraducoes()
const sql = async (q: string, p: unknown[] = []) => (await obterBanco()).execute(q, p)
const ler = async (q: string, p: unknown[] = []) => (await obterBanco()).select<Linha>(q, p)

const operador = (nivelId: number) =>
  sessao.definir({ email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId, nivelNome: null, idioma: 'pt-BR', avatarUrl: null })

/** EAN-13 check digit of 12 digits. */
const comDigito = (doze: string) => {
  let soma = 0
  for (let i = 0; i < 12; i++) soma += Number(doze[i]) * (i % 2 === 0 ? 1 : 3)
  return doze + ((10 - (soma % 10)) % 10)
}

// The tab list as the sale screen keeps it: the reference follows every change at once,
// so the next queued insert sees the lines the previous one stored.
let api: Bipagem & TextoDaLinha
let abas: { current: readonly AbaVenda[] }
let trocarAba: (numero: number | null) => void
let abrirAba: (aba: AbaVenda) => void
// What each render drew: the scanner line, the search mark and the active tab's line count;
// and how many times the screen around the line rendered.
let quadros: [string, boolean, number][] = []
let telas = 0
// Each render of the screen: the active tab's line count and the highlighted sequence.
let desenhos: [number, number | null][] = []
let bipagem: Bipagem

// The scanner line's own component, as the sale screen draws it.
function Linha({ buscando, linhas }: { buscando: boolean; linhas: number }) {
  const texto = useTextoDaLinha(bipagem.linha)
  api = { ...bipagem, ...texto }
  quadros.push([texto.codigo, buscando, linhas])
  return null
}

function Tela({ inicial }: { inicial: AbaVenda[] }) {
  const [vendas, setVendas] = useState<readonly AbaVenda[]>(inicial)
  const [ativa, setAtiva] = useState<number | null>(inicial[0]?.numero ?? null)
  const vendasRef = useRef<readonly AbaVenda[]>(inicial)
  abas = vendasRef
  trocarAba = setAtiva
  const atualizar = useCallback((numero: number, mudanca: (aba: AbaVenda) => AbaVenda) => {
    vendasRef.current = vendasRef.current.map((v) => (v.numero === numero ? mudanca(v) : v))
    setVendas(vendasRef.current)
  }, [])
  // as the tabs open a sale: in the list at once, drawn active on the next render
  abrirAba = (aba) => {
    vendasRef.current = [...vendasRef.current, aba]
    setVendas(vendasRef.current)
    setAtiva(aba.numero)
  }
  bipagem = useBipagem({ venda: vendas.find((v) => v.numero === ativa) ?? null, ativa, vendasRef, atualizar })
  telas++
  desenhos.push([vendas.find((v) => v.numero === ativa)?.itens.length ?? 0, bipagem.destaque?.item.sequencia ?? null])
  return <Linha buscando={bipagem.buscando} linhas={vendas.find((v) => v.numero === ativa)?.itens.length ?? 0} />
}

function montar(inicial: AbaVenda[]) {
  const Envoltorio = ({ children }: { children: ReactNode }) => (
    <LiberacaoProvider>
      <ReferenciaProvider>{children}</ReferenciaProvider>
    </LiberacaoProvider>
  )
  render(<Tela inicial={inicial} />, { wrapper: Envoltorio })
}

/**
 * Holds every channel command the test names until it is released: by `soltar()`, or as
 * soon as a command that `ateResponder` names has answered.
 */
function reter(retida: (nome: string, args: unknown) => boolean, ateResponder?: (nome: string) => boolean): { soltar(): void; restaurar(): void } {
  const canal = (globalThis as unknown as { __lumeno: { invoke(n: string, a?: unknown): Promise<unknown> } }).__lumeno
  const invocar = canal.invoke
  let soltar = () => {}
  const solta = new Promise<void>((ok) => (soltar = ok))
  canal.invoke = async (nome, args) => {
    if (ateResponder?.(nome)) {
      try {
        return await invocar(nome, args)
      } finally {
        soltar()
      }
    }
    if (retida(nome, args)) await solta
    return invocar(nome, args)
  }
  return { soltar, restaurar: () => ((canal.invoke = invocar), soltar()) }
}

/**
 * Holds the sale's writes until the picture's listing has answered: the order a quiet
 * machine gives, which a loaded one does not keep (the picture may then answer after the
 * write, and the highlight rightly follows the line a frame later).
 */
const fotoAntesDaEscrita = () =>
  reter(
    (nome, args) => nome !== 'plugin:sql|select' && JSON.stringify(args ?? {}).includes('venda_itens'),
    (nome) => nome === 'img_listar',
  )

/** Holds every channel command that carries the code. */
const reterBusca = (codigo: string) => reter((_, args) => JSON.stringify(args ?? {}).includes(codigo))

const digitar = (texto: string) =>
  act(() => {
    for (const c of texto) api.digitar(c)
  })

async function digitarEBipar(texto: string): Promise<boolean> {
  act(() => {
    for (const c of texto) api.digitar(c)
  })
  let entrou = false
  await act(async () => {
    entrou = await api.bipar()
  })
  return entrou
}

let venda: AbaVenda
let erros: { mock: { calls: unknown[][] } }
let avisos: { mock: { calls: unknown[][] } }
const mensagens = () => erros.mock.calls.map((c) => c[0])
const guardadas = async (hibridoId = venda.hibridoId) =>
  (await ler('SELECT sequencia, produto_id, grade_id, quantidade FROM venda_itens WHERE hibrido_venda_id = $1 ORDER BY sequencia', [hibridoId])).map((l) => [
    l.sequencia,
    l.produto_id,
    l.grade_id,
    l.quantidade,
  ])
const naAba = () => abas.current[0].itens.map((l) => [l.sequencia, l.produto_id, l.grade_id ?? null, l.quantidade])

beforeAll(async () => {
  esquecerBancoAberto()
  await prepararLoja()
  // 77 has no price in any table; 78 is not released for sale.
  await sql(`INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto) VALUES
    (77, 'Sem preço', '7700000000009', 1, 1, 2, 'P'), (78, 'Vela', '7800000000008', 1, 0, 1, 'P')`)
  await sql('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (77, 77, 1)')
})
afterAll(() => sessao.limpar())

beforeEach(async () => {
  operador(3)
  erros = vi.spyOn(toast, 'error')
  avisos = vi.spyOn(toast, 'warning')
  await ajustarPdv({ active_checkout: false, layout: 'pdv' })
  venda = criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null }))
  montar([venda])
})
afterEach(async () => {
  cleanup()
  vi.restoreAllMocks()
  await limparTabelas('vendas', 'venda_itens')
})

describe('a scan', () => {
  it('enters the product into the active tab, stores it, clears the line and highlights the line', async () => {
    expect(await digitarEBipar('7891234500014')).toBe(true)
    expect(naAba()).toEqual([[1, 1, 51, '1']])
    expect(await guardadas()).toEqual([[1, 1, 51, '1']])
    expect([api.codigo, api.selecionado, api.buscando]).toEqual(['', false, false])
    expect(api.destaque?.item).toMatchObject({ produto_id: 1, grade_id: 51, sequencia: 1 })
    expect(mensagens()).toEqual([])
  })

  it('the new line comes with its highlight; a picture that answers after the write highlights it afterwards', async () => {
    desenhos = []
    const emOrdem = fotoAntesDaEscrita()
    try {
      expect(await digitarEBipar('7891234500014')).toBe(true)
    } finally {
      emOrdem.restaurar()
    }
    expect(desenhos.find(([linhas]) => linhas === 1)).toEqual([1, 1])
    const foto = reter((nome) => nome === 'img_listar')
    try {
      digitar('7891234500014')
      desenhos = []
      let scan: Promise<boolean> = Promise.resolve(false)
      await act(async () => {
        scan = api.bipar()
      })
      // the line is drawn without waiting for the picture, under the earlier highlight
      await vi.waitFor(() => expect(desenhos.at(-1)).toEqual([2, 1]), { timeout: ESPERA_DE_TELA })
      foto.soltar()
      await act(async () => {
        expect(await scan).toBe(true)
      })
      expect([naAba().length, api.destaque?.item.sequencia]).toEqual([2, 2])
    } finally {
      foto.restaurar()
    }
  })

  it('keys draw the line alone once they pause: a burst draws it once, not the screen around it', async () => {
    telas = 0
    quadros = []
    for (const c of '7891234500014') act(() => api.digitar(c))
    expect([telas, quadros.length, api.codigo, api.lerCodigo()]).toEqual([0, 0, '', '7891234500014'])
    await vi.waitFor(() => expect(api.codigo).toBe('7891234500014'), { timeout: ESPERA_DE_TELA })
    expect([telas, quadros.length]).toEqual([0, 1])
  })

  it('a burst and its Enter draw nothing before the outcome: the keys are never drawn', async () => {
    quadros = []
    expect(await digitarEBipar('7891234500014')).toBe(true)
    await new Promise((ok) => setTimeout(ok, 3 * intervaloMaximoDoLeitor))
    expect(quadros.map(([codigo]) => codigo).filter((c) => c !== '')).toEqual([])
  })

  it('draws nothing between Enter and the new line: the line empties in the render that draws it', async () => {
    digitar('7891234500014')
    const busca = reterBusca('7891234500014')
    try {
      quadros = []
      // the scan runs outside act, so each of its updates renders when React would draw it
      let scan: Promise<boolean> = Promise.resolve(false)
      await act(async () => {
        scan = api.bipar()
      })
      // a burst's keys are not drawn before its Enter; the line is already empty underneath
      expect([api.codigo, api.lerCodigo()]).toEqual(['', ''])
      busca.soltar()
      await vi.waitFor(() => expect(quadros.at(-1)?.[2]).toBe(1), { timeout: ESPERA_DE_TELA })
      expect(await scan).toBe(true)
      const ate = quadros.findIndex(([, , linhas]) => linhas === 1)
      // before it, at most the search mark of a slow search, over the code still drawn
      expect(quadros.slice(0, ate).every(([codigo, buscando]) => codigo === '7891234500014' && buscando)).toBe(true)
      expect(quadros[ate]).toEqual(['', false, 1])
    } finally {
      busca.restaurar()
    }
  })

  it('a search that outlasts a glance shows the mark over its code; the mark goes with the new line', async () => {
    digitar('7891234500014')
    const busca = reterBusca('7891234500014')
    try {
      let scan: Promise<boolean> = Promise.resolve(false)
      await act(async () => {
        scan = api.bipar()
      })
      await vi.waitFor(() => expect([api.codigo, api.buscando]).toEqual(['7891234500014', true]), { timeout: ESPERA_DE_TELA })
      quadros = []
      busca.soltar()
      await vi.waitFor(() => expect(quadros.at(-1)?.[2]).toBe(1), { timeout: ESPERA_DE_TELA })
      expect(await scan).toBe(true)
      expect(quadros.find(([, buscando]) => !buscando)).toEqual(['', false, 1])
    } finally {
      busca.restaurar()
    }
  })

  it('keys typed while a scan is under way start the next code, are drawn as typed and stay when it ends', async () => {
    digitar('7891234500014')
    const busca = reterBusca('7891234500014')
    try {
      let primeiro: Promise<boolean> = Promise.resolve(false)
      await act(async () => {
        primeiro = api.bipar()
      })
      digitar('78900')
      expect(api.lerCodigo()).toBe('78900')
      await vi.waitFor(() => expect(api.codigo).toBe('78900'), { timeout: ESPERA_DE_TELA })
      busca.soltar()
      await vi.waitFor(() => expect(naAba()).toEqual([[1, 1, 51, '1']]), { timeout: ESPERA_DE_TELA })
      expect(await primeiro).toBe(true)
      // the first scan's outcome does not wipe what was typed after its Enter
      expect([api.codigo, api.selecionado]).toEqual(['78900', false])
      expect(await digitarEBipar('00000017')).toBe(true)
    } finally {
      busca.restaurar()
    }
    expect(await guardadas()).toEqual([
      [1, 1, 51, '1'],
      [2, 2, null, '1'],
    ])
    expect(api.codigo).toBe('')
  })

  it('a whole second burst and its Enter while the first scan is held: both enter, in scan order', async () => {
    digitar('7891234500014')
    const busca = reterBusca('7891234500014')
    const scans: Promise<boolean>[] = []
    try {
      await act(async () => {
        scans.push(api.bipar())
      })
      digitar('7890000000017')
      await act(async () => {
        scans.push(api.bipar())
      })
      expect(api.lerCodigo()).toBe('')
      busca.soltar()
      await act(async () => {
        expect(await Promise.all(scans)).toEqual([true, true])
      })
    } finally {
      busca.restaurar()
    }
    expect(await guardadas()).toEqual([
      [1, 1, 51, '1'],
      [2, 2, null, '1'],
    ])
    expect([api.codigo, api.destaque?.item.sequencia]).toEqual(['', 2])
  })

  it('a multiplier sets the quantity; a weight label the weight', async () => {
    expect(await digitarEBipar('3*7891234500014')).toBe(true)
    // mask 2CCCCCPPPPPX: product 2, 1.250 kg
    expect(await digitarEBipar(comDigito('200002012500'))).toBe(true)
    expect(await guardadas()).toEqual([
      [1, 1, 51, '3'],
      [2, 2, null, '1.250'],
    ])
  })

  it.each([
    ['an unknown code', '999999999', 'Produto não encontrado: 999999999'],
    ['an inactive product', '7890000000024', '3 Caneca esmaltada está INATIVO no cadastro — não pode ser vendido.'],
    ['a product not released for sale', '7800000000008', '78 Vela não está liberado para venda no cadastro ("Permitido para venda" desmarcado).'],
    ['a multiplier that is no quantity', '0*7891234500014', 'Quantidade inválida em "0*7891234500014".'],
    ['a fraction of a whole unit', '1,5*7891234500014', 'UN não aceita fração — informe uma quantidade inteira.'],
  ])('%s is refused: its message, nothing stored, the text back on the line selected', async (_caso, texto, mensagem) => {
    expect(await digitarEBipar(texto)).toBe(false)
    expect(mensagens()).toEqual([mensagem])
    expect(await guardadas()).toEqual([])
    expect([api.codigo, api.selecionado]).toEqual([texto, true])
  })

  it('a product without a price enters with a warning; a value label for it is refused', async () => {
    expect(await digitarEBipar('7700000000009')).toBe(true)
    expect(avisos.mock.calls.map((c) => c[0])).toEqual(['Produto sem preço na tabela deste terminal'])
    await sql("UPDATE parametros_venda SET codigo_balanca = '2CCCCCTTTTTX'")
    balancaStore.limpar()
    try {
      // product 77, R$ 10.00
      expect(await digitarEBipar(comDigito('200077010000'))).toBe(false)
      expect(mensagens()).toEqual(['A etiqueta da balança traz o VALOR, e este produto está sem preço — não dá para calcular a quantidade.'])
      expect(await guardadas()).toEqual([[1, 77, null, '1']])
    } finally {
      await sql("UPDATE parametros_venda SET codigo_balanca = '2CCCCCPPPPPX'")
      balancaStore.limpar()
    }
  })
})

describe('the line after a refusal', () => {
  it('the next key replaces the selected text and Backspace clears it; unselected they append and remove', async () => {
    await digitarEBipar('999')
    act(() => api.digitar('7'))
    await vi.waitFor(() => expect([api.codigo, api.selecionado]).toEqual(['7', false]), { timeout: ESPERA_DE_TELA })
    act(() => {
      api.digitar('8')
      api.apagar()
      api.digitar('9')
    })
    await vi.waitFor(() => expect(api.codigo).toBe('79'), { timeout: ESPERA_DE_TELA })
    await digitarEBipar('')
    expect([api.codigo, api.selecionado]).toEqual(['79', true])
    act(() => api.apagar())
    expect([api.codigo, api.selecionado]).toEqual(['', false])
  })

  it('what was typed while the scan ran stays; the refused text does not come back over it', async () => {
    act(() => {
      for (const c of '999') api.digitar(c)
    })
    await act(async () => {
      const scan = api.bipar()
      api.digitar('4')
      expect(await scan).toBe(false)
    })
    expect([api.codigo, api.selecionado]).toEqual(['4', false])
  })
})

describe('variations', () => {
  it("a product's own barcode opens the choice with its variations; choosing inserts that one with the scan's quantity", async () => {
    expect(await digitarEBipar('2*7891234567895')).toBe(false)
    expect(api.escolha.aberta).toBe(true)
    expect(api.escolha.itens.map((i) => [i.id, i.produto_id, i.grade_id, i.grade_1, i.grade_2, i.valor_venda, i.sequencia])).toEqual([
      [51, 1, 51, 'Azul', 'M', 39.9, 1],
      [52, 1, 52, 'Preto', 'G', 39.9, 2],
    ])
    // a choice is not a refusal: the line stays empty
    expect(api.codigo).toBe('')
    await act(async () => {
      expect(await api.escolha.escolher(api.escolha.itens[1])).toBe(true)
    })
    expect(api.escolha.aberta).toBe(false)
    expect(await guardadas()).toEqual([[1, 1, 52, '2']])
  })

  it('cancelling the choice inserts nothing', async () => {
    await digitarEBipar('7891234567895')
    act(() => api.escolha.cancelar())
    expect(api.escolha.aberta).toBe(false)
    expect(await guardadas()).toEqual([])
  })
})

describe('the search dialog', () => {
  it("opens with the line's code part; the chosen product enters with the line's multiplier", async () => {
    act(() => {
      for (const c of '2*camis') api.digitar(c)
    })
    act(() => api.pesquisa.abrir())
    expect([api.pesquisa.aberta, api.pesquisa.termo]).toEqual([true, 'camis'])
    await act(async () => {
      expect(await api.pesquisa.escolher({ id: 1, gradeamento_id: 52 })).toBe(true)
    })
    expect([api.pesquisa.aberta, api.codigo]).toEqual([false, ''])
    expect(await guardadas()).toEqual([[1, 1, 52, '2']])
  })

  it('a chosen product that does not sell says why and the text returns', async () => {
    act(() => {
      for (const c of 'caneca') api.digitar(c)
    })
    await act(async () => {
      expect(await api.pesquisa.escolher({ id: 3 })).toBe(false)
    })
    expect(mensagens()).toEqual(['3 Caneca esmaltada está INATIVO no cadastro — não pode ser vendido.'])
    expect([api.codigo, api.selecionado]).toEqual(['caneca', true])
    await act(async () => {
      await api.pesquisa.escolher({ id: 4242 })
    })
    expect(mensagens()[1]).toBe('Produto não encontrado: 4242')
  })
})

describe('what a product asks before it enters', () => {
  it('a refused stock authorisation leaves the sale unchanged and the code on the line', async () => {
    await sql('UPDATE parametros_venda SET venda_sem_estoque = 0')
    operador(2)
    try {
      let scan: Promise<boolean> = Promise.resolve(true)
      act(() => {
        for (const c of '7891234500021') api.digitar(c)
      })
      await act(async () => {
        scan = api.bipar()
      })
      // variation 52 has no stock and the cashier's level cannot release it
      expect(await screen.findByTestId('modal-liberacao', {}, { timeout: ESPERA_DE_TELA })).toBeTruthy()
      // the line does not stay marked as searching behind the dialog
      expect(api.buscando).toBe(false)
      await act(async () => screen.getByTestId('liberacao-cancelar').click())
      await act(async () => {
        expect(await scan).toBe(false)
      })
      expect(await guardadas()).toEqual([])
      expect(naAba()).toEqual([])
      expect([api.codigo, api.selecionado]).toEqual(['7891234500021', true])
    } finally {
      await sql('UPDATE parametros_venda SET venda_sem_estoque = 1')
    }
  })

  it('a product that demands a reference asks for it: cancelled nothing enters, typed the line carries it', async () => {
    await sql('UPDATE produtos SET requisitar_referencia = 1 WHERE id = 2')
    try {
      let scan: Promise<boolean> = Promise.resolve(true)
      await act(async () => {
        scan = api.biparTexto('7890000000017')
      })
      await screen.findByTestId('dialogo-referencia', {}, { timeout: ESPERA_DE_TELA })
      expect(screen.getByText('2 · Queijo minas')).toBeTruthy()
      await act(async () => screen.getByText('Cancelar').click())
      await act(async () => {
        expect(await scan).toBe(false)
      })
      expect(await guardadas()).toEqual([])
      await act(async () => {
        scan = api.biparTexto('7890000000017')
      })
      fireEvent.change(await screen.findByTestId('campo-referencia', {}, { timeout: ESPERA_DE_TELA }), { target: { value: ' Lote 12 ' } })
      await act(async () => screen.getByText('Lançar').click())
      await act(async () => {
        expect(await scan).toBe(true)
      })
      const [linha] = await ler('SELECT dados FROM venda_itens WHERE hibrido_venda_id = $1', [venda.hibridoId])
      expect(JSON.parse(String(linha.dados))).toMatchObject({ referenciaInformada: 'Lote 12' })
    } finally {
      await sql('UPDATE produtos SET requisitar_referencia = 0 WHERE id = 2')
    }
  })
})

describe('quick scans', () => {
  it('enter in scan order, also when the first search ends last; only the last one stays highlighted', async () => {
    // The channel answers every command that carries the first code late.
    const canal = (globalThis as unknown as { __lumeno: { invoke(n: string, a?: unknown): Promise<unknown> } }).__lumeno
    const invocar = canal.invoke
    canal.invoke = async (nome, args) => {
      if (JSON.stringify(args ?? {}).includes('7891234500014')) await new Promise((r) => setTimeout(r, 150))
      return invocar(nome, args)
    }
    try {
      await act(async () => {
        const primeiro = api.biparTexto('7891234500014')
        const segundo = api.biparTexto('7890000000017')
        expect(await Promise.all([primeiro, segundo])).toEqual([true, true])
      })
    } finally {
      canal.invoke = invocar
    }
    expect(await guardadas()).toEqual([
      [1, 1, 51, '1'],
      [2, 2, null, '1'],
    ])
    expect(api.destaque?.item).toMatchObject({ produto_id: 2, sequencia: 2 })
  })

  it('a picture answering after a later scan leaves the later line highlighted', async () => {
    // the first product's picture is read late: the second scan enters and is highlighted first
    const canal = (globalThis as unknown as { __lumeno: { invoke(n: string, a?: unknown): Promise<unknown> } }).__lumeno
    const invocar = canal.invoke
    let soltar = () => {}
    const tarde = new Promise<void>((ok) => (soltar = ok))
    canal.invoke = async (nome, args) => {
      if (nome === 'img_listar' && (args as { produtoId?: number } | undefined)?.produtoId === 1) await tarde
      return invocar(nome, args)
    }
    try {
      let primeiro: Promise<boolean> = Promise.resolve(false)
      await act(async () => {
        primeiro = api.biparTexto('7891234500014')
        for (let i = 0; i < 200 && (await guardadas()).length === 0; i++) await new Promise((r) => setTimeout(r, 20))
      })
      await act(async () => {
        expect(await api.biparTexto('7890000000017')).toBe(true)
      })
      expect(api.destaque?.item).toMatchObject({ produto_id: 2, sequencia: 2 })
      soltar()
      await act(async () => {
        expect(await primeiro).toBe(true)
      })
    } finally {
      canal.invoke = invocar
      soltar()
    }
    expect((await guardadas()).length).toBe(2)
    expect(api.destaque?.item).toMatchObject({ produto_id: 2, sequencia: 2 })
  })

  it('a scan whose tab closed while it waited in the queue inserts nothing', async () => {
    let soltar = () => {}
    const ocupada = filaDeItens.executar(() => new Promise<void>((ok) => (soltar = ok)))
    let scan: Promise<boolean> = Promise.resolve(true)
    await act(async () => {
      scan = api.biparTexto('7891234500014')
      // the search has run and the insert waits behind the busy queue
      await new Promise((r) => setTimeout(r, 200))
    })
    abas.current = []
    soltar()
    await ocupada
    await act(async () => {
      expect(await scan).toBe(false)
    })
    expect(await guardadas()).toEqual([])
  })

  it('a scan made as its sale opens, before the screen draws that sale active, enters it', async () => {
    cleanup()
    montar([])
    let scan: Promise<boolean> = Promise.resolve(false)
    await act(async () => {
      const aoBipar = api
      abrirAba(venda)
      scan = aoBipar.biparTexto('7891234500014')
    })
    await act(async () => {
      expect(await scan).toBe(true)
    })
    expect(await guardadas()).toEqual([[1, 1, 51, '1']])
  })

  it('the highlight goes when the active tab changes', async () => {
    await digitarEBipar('7891234500014')
    expect(api.destaque).not.toBeNull()
    act(() => trocarAba(2))
    expect(api.destaque).toBeNull()
  })
})
