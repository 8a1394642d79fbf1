// The scanner line of the sale screens: what the operator (or the scanner, typing as a
// keyboard) types, the scan of that text into a line of the active sale, the choice of a
// variation when a code matches several, the product search dialog, and the highlight of
// the last product that entered. Every insert runs through the item queue, on the tab the
// scan was made for, so quick scans enter in the order they were made.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { flushSync } from 'react-dom'
import { textoDoErro } from '../../dados/sql'
import { liberacaoVenda, useLiberacao, type RegistroLiberacao } from '../../seguranca/liberacao'
import { t } from '../../shell/i18n'
import { useAtual } from '../../shell/useAtual'
import { logger } from '../../shell/logger'
import { toast } from '../../shell/ui/Toaster'
import { balancaStore } from '../balanca'
import type { ProdutoEncontrado } from '../checkoutHelper'
import { comparar } from '../contas'
import { filaDeItens } from '../itens/filaDeItens'
import { itemService } from '../itens/itemService'
import type { AbaVenda, LinhaVenda } from '../modeloVenda'
import { interpretarCodigo } from '../regrasCarrinho'
import { checkoutService, type Leitura } from './checkoutService'
import type { ItemParaEscolha } from './EscolhaDeItem'
import { useReferencia } from '../checkout/ReferenciaProvider'
import { intervaloMaximoDoLeitor } from '../checkout/pareceLeitor'

export interface OpcoesDaBipagem {
  /** The active sale, or null when no tab is open (a scan reads its tab from `vendasRef`). */
  venda: AbaVenda | null
  /** The active tab's number. */
  ativa: number | null
  /** The tabs as they are now (kept current by `atualizar` itself): a queued insert finds its tab's latest state here. */
  vendasRef: { readonly current: readonly AbaVenda[] }
  /** Replaces a tab's sale by what the change makes of its latest state. */
  atualizar: (numero: number, mudanca: (aba: AbaVenda) => AbaVenda) => void
}

export interface ItemDaEscolha extends ItemParaEscolha {
  sequencia: number
}

export interface Destaque {
  item: LinhaVenda
  imagem: string | null
}

/** What the scanner line shows: the text and whether it is selected (a refused code). */
export interface TextoDaLinha {
  codigo: string
  selecionado: boolean
}

/**
 * The line as drawn, for the one component that draws it: typed keys re-render that
 * component alone once they pause, not the whole sale screen around it.
 */
export interface LinhaDesenhada {
  atual(): TextoDaLinha
  assinar(ouvinte: () => void): () => void
}

export interface Bipagem {
  linha: LinhaDesenhada
  /** The line as the keys left it: during a scan it already holds the next code's keys. */
  lerCodigo(): string
  digitar(caractere: string): void
  apagar(): void
  limpar(): void
  buscando: boolean
  bipar(): Promise<boolean>
  biparTexto(texto: string): Promise<boolean>
  destaque: Destaque | null
  limparDestaque(): void
  escolha: { itens: ItemDaEscolha[]; aberta: boolean; escolher(item: ItemDaEscolha): Promise<boolean>; cancelar(): void }
  pesquisa: { aberta: boolean; abrir(): void; fechar(): void; escolher(produto: { id: number; gradeamento_id?: number | null }): Promise<boolean>; termo: string }
}

type Desfecho = 'entrou' | 'recusado' | 'escolha'

/** How long a search runs before the scanner line shows it is searching. */
export const ATRASO_DA_MARCA_DE_BUSCA = 150

interface EstadoDaEscolha {
  produtos: ProdutoEncontrado[]
  itens: ItemDaEscolha[]
  leitura: Leitura
  numero: number
}

const ehKit = (p: { tipo_produto?: string | null }) => (p.tipo_produto ?? '').trim().toUpperCase() === 'K'

function novaLinhaDesenhada(): LinhaDesenhada & { desenhar(texto: TextoDaLinha): void } {
  let desenhada: TextoDaLinha = { codigo: '', selecionado: false }
  const ouvintes = new Set<() => void>()
  return {
    atual: () => desenhada,
    assinar(ouvinte) {
      ouvintes.add(ouvinte)
      return () => void ouvintes.delete(ouvinte)
    },
    desenhar(texto) {
      if (texto === desenhada) return
      desenhada = texto
      for (const o of ouvintes) o()
    },
  }
}

/**
 * The line as drawn, for its component. Through component state rather than an external
 * store subscription: an update here then renders in the same pass as the sale's lines a
 * scan changes with it, so the emptied line and the new line come in one frame.
 */
export function useTextoDaLinha(linha: LinhaDesenhada): TextoDaLinha {
  const [texto, setTexto] = useState(linha.atual)
  useEffect(() => {
    setTexto(linha.atual())
    return linha.assinar(() => setTexto(linha.atual()))
  }, [linha])
  return texto
}

/** The rows of the variation choice, in the order the lookup found them. */
export function itensDaEscolha(produtos: readonly ProdutoEncontrado[]): ItemDaEscolha[] {
  return produtos.map((p, i) => {
    const [grade_1 = null, grade_2 = null] = (p.grade ?? '').split(' · ').filter((g) => g !== '')
    return {
      id: p.grade_id ?? p.produto_id,
      produto_id: p.produto_id,
      descricao: p.descricao,
      grade_id: p.grade_id ?? null,
      grade_1,
      grade_2,
      gtin: p.gtin ?? null,
      referencia: p.referencia ?? null,
      n_marca: p.marca ?? null,
      valor_venda: Number(p.valor_unitario),
      saldo: null,
      url_view: null,
      sequencia: i + 1,
    }
  })
}

function mensagemForaDaVenda(fora: { motivo: 'inativo' | 'naoVende'; produto: string }): string {
  return t(fora.motivo === 'inativo' ? 'checkout.foraDaVenda.inativo' : 'checkout.foraDaVenda.naoVende', { produto: fora.produto })
}

export function useBipagem({ ativa, vendasRef, atualizar }: OpcoesDaBipagem): Bipagem {
  const liberacao = useLiberacao()
  const pedirReferencia = useReferencia()
  const atuais = useAtual({ ativa, vendasRef, atualizar, liberacao, pedirReferencia })

  // The line as typed lives in a ref: a scanner types a whole code before React renders
  // once, and the keys of the next code land there while a scan is still under way.
  const [linha] = useState(novaLinhaDesenhada)
  const linhaRef = useRef(linha.atual())
  // Grows with every edit of the line, so a scan can tell whether anything was typed meanwhile.
  const edicoes = useRef(0)
  // A typed key is drawn once the keys pause: a scanner's burst then draws nothing until
  // its Enter, so no frame of the line is pending while the scan waits on the host.
  const desenhoAdiado = useRef<ReturnType<typeof setTimeout> | null>(null)
  const cancelarDesenhoAdiado = useCallback(() => {
    if (desenhoAdiado.current === null) return
    clearTimeout(desenhoAdiado.current)
    desenhoAdiado.current = null
  }, [])
  const definirLinha = useCallback(
    (nova: TextoDaLinha, desenhar: boolean | 'adiado' = true) => {
      linhaRef.current = nova
      edicoes.current++
      cancelarDesenhoAdiado()
      if (desenhar === 'adiado')
        desenhoAdiado.current = setTimeout(() => {
          desenhoAdiado.current = null
          linha.desenhar(linhaRef.current)
        }, intervaloMaximoDoLeitor)
      else if (desenhar) linha.desenhar(nova)
    },
    [linha, cancelarDesenhoAdiado],
  )
  // Draws the line as it now stands (a no-op when already drawn so).
  const desenharLinha = useCallback(() => {
    cancelarDesenhoAdiado()
    linha.desenhar(linhaRef.current)
  }, [linha, cancelarDesenhoAdiado])
  useEffect(() => cancelarDesenhoAdiado, [cancelarDesenhoAdiado])

  const [emBusca, setEmBusca] = useState(0)
  const [destaque, setDestaque] = useState<Destaque | null>(null)
  const insercoes = useRef(0)
  const ordem = useRef<Promise<void>>(Promise.resolve())
  const [escolha, setEscolha] = useState<EstadoDaEscolha | null>(null)
  const [pesquisa, setPesquisa] = useState<{ aberta: boolean; termo: string }>({ aberta: false, termo: '' })

  useEffect(() => {
    void balancaStore.garantirCarregada()
  }, [])

  useEffect(() => {
    setDestaque(null)
  }, [ativa])

  /**
   * The tab a scan is made for: the active one, else the first, read from the tab list
   * itself: a sale opened for this very scan (Enter with no sale) is in the list before
   * the screen has drawn it as active.
   */
  const abaDaVez = useCallback((): AbaVenda | null => {
    const { ativa: numero, vendasRef: abas } = atuais.current
    const lista = abas.current
    return lista.find((v) => v.numero === numero) ?? lista[0] ?? null
  }, [atuais])

  /**
   * Inserts the product into the tab the scan was made for; answers whether a line entered.
   * `aoDecidir` runs once the scan's outcome is about to show (the new line, a refusal, a
   * dialog), so what the screen draws for it comes in the same frame.
   */
  const lancar = useCallback(async (produto: ProdutoEncontrado, leitura: Leitura, numero: number, aoDecidir: () => void = () => {}): Promise<boolean> => {
    const quantidade = checkoutService.quantidadeDoItem(leitura, produto)
    if (quantidade === null) {
      aoDecidir()
      toast.error(t('checkout.bipagem.etiquetaSemPreco'))
      return false
    }
    const minha = ++insercoes.current
    // The picture is read beside the insert, not after it: the highlight then comes with
    // the new line instead of one more round trip and one more frame later.
    const imagem = checkoutService.imagem(produto.produto_id)
    let foto: string | null | undefined
    void imagem.then((f) => (foto = f))
    let destacou = false
    const inserida = await filaDeItens.executar(async (): Promise<LinhaVenda | null> => {
      const { vendasRef: abas, atualizar: mudar, liberacao: lib, pedirReferencia: pedirRef } = atuais.current
      const aba = abas.current.find((v) => v.numero === numero)
      if (!aba) return null
      const impedimento = await itemService.impedimentoDoProduto(aba, produto, quantidade)
      if (impedimento) {
        aoDecidir()
        toast.error(impedimento)
        return null
      }
      const liberacoes: RegistroLiberacao[] = []
      for (const pedido of await liberacaoVenda.pedidosDeSaldo(aba, produto, quantidade)) {
        aoDecidir()
        const r = await lib.pedir(pedido)
        if (!r) return null
        liberacoes.push(r)
      }
      let referencia: string | null = null
      if (produto.requisitar_referencia && !ehKit(produto)) {
        aoDecidir()
        referencia = await pedirRef({ produto_id: produto.produto_id, descricao: produto.descricao, atual: produto.referencia ?? null })
        if (referencia === null) return null
      }
      // The tab may have changed while the dialogs were open.
      const agora = abas.current.find((v) => v.numero === numero)
      if (!agora) return null
      const depois = await itemService.registrar(agora, produto, quantidade, referencia)
      const nova = depois.itens[depois.itens.length - 1] ?? null
      // The scan's outcome renders at once, in one pass: the emptied line, the new row and,
      // when the picture has answered, the highlight. Left to the scheduler it waited a task.
      flushSync(() => {
        aoDecidir()
        mudar(numero, (a) => ({ ...a, itens: depois.itens }))
        if (nova && foto !== undefined && minha === insercoes.current) {
          setDestaque({ item: nova, imagem: foto })
          destacou = true
        }
      })
      for (const r of liberacoes) {
        try {
          await liberacaoVenda.registrarNaVenda(agora.hibridoId, r)
        } catch (erro) {
          toast.warning(t('checkout.bipagem.liberacaoNaoRegistrada'))
          void logger.general('bipagem.registrarLiberacao', textoDoErro(erro))
        }
      }
      if (!ehKit(produto) && comparar(produto.valor_unitario, '0') <= 0) toast.warning(t('checkout.bipagem.semPreco'))
      return nova
    })
    if (!inserida) return false
    // the picture answered after the write: the highlight follows the line
    if (!destacou) {
      const tardia = await imagem
      if (minha === insercoes.current) setDestaque({ item: inserida, imagem: tardia })
    }
    return true
  }, [atuais])

  /** `edicaoDoEnter`: for a scan of the line, the line's edit count once its Enter emptied it. */
  const escanear = useCallback(
    async (texto: string, edicaoDoEnter?: number): Promise<Desfecho> => {
      if (texto.trim() === '') return 'recusado'
      const aba = abaDaVez()
      const numero = aba?.numero ?? null
      const tabela = aba?.cabecalho.tabela_preco_id ?? null
      const cliente = aba?.cabecalho.cliente_id ?? null
      try {
        await balancaStore.garantirCarregada()
        const leitura = checkoutService.interpretar(texto)
        if (!leitura) {
          toast.error(t('checkout.quantidadeInvalida', { codigo: texto.trim() }))
          return 'recusado'
        }
        // Searches run side by side, but each scan takes its turn in the item queue only
        // after the scan before it has taken its own: a quick second scan whose search
        // ends first still enters second.
        const vez = ordem.current
        let passar!: () => void
        ordem.current = new Promise<void>((ok) => (passar = ok))
        let achado
        // Nothing on the screen changes between Enter and the scan's outcome: the web view
        // draws a frame before it hands the page a reply whenever the document changed, so
        // each change there would hold every round trip of the scan behind a frame. The
        // line empties with the outcome, and the search mark shows only when the search
        // outlasts a glance; either ends in the render that draws the outcome.
        let buscando = true
        let marcado = false
        const marca = setTimeout(() => {
          if (!buscando) return
          marcado = true
          // The mark shows over the scanned code (its keys may never have been drawn),
          // or over what was typed since.
          if (edicaoDoEnter !== undefined && edicoes.current === edicaoDoEnter) linha.desenhar({ codigo: texto, selecionado: false })
          else desenharLinha()
          setEmBusca((n) => n + 1)
        }, ATRASO_DA_MARCA_DE_BUSCA)
        const fimDaBusca = () => {
          if (!buscando) return
          buscando = false
          clearTimeout(marca)
          if (marcado) setEmBusca((n) => n - 1)
          desenharLinha()
        }
        try {
          achado = await checkoutService.buscar(leitura.codigo, tabela, cliente)
          await vez
          if (achado.tipo === 'um' && numero !== null) {
            const insercao = lancar(achado.produto, leitura, numero, fimDaBusca)
            passar()
            return (await insercao) ? 'entrou' : 'recusado'
          }
        } finally {
          fimDaBusca()
          passar()
        }
        switch (achado.tipo) {
          case 'foraDaVenda':
            toast.error(mensagemForaDaVenda(achado))
            return 'recusado'
          case 'nenhum':
            toast.error(t('checkout.bipagem.naoEncontrado', { codigo: leitura.codigo }))
            return 'recusado'
          case 'varios':
            if (numero === null) return 'recusado'
            setEscolha({ produtos: achado.produtos, itens: itensDaEscolha(achado.produtos), leitura, numero })
            return 'escolha'
          case 'um':
            // no tab to insert into
            return 'recusado'
        }
      } catch (erro) {
        toast.error(textoDoErro(erro, t('checkout.bipagem.erroBuscar')))
        return 'recusado'
      }
    },
    [abaDaVez, lancar, desenharLinha, linha],
  )

  /** Puts a refused text back on the line, selected, unless something was typed meanwhile. */
  const devolver = useCallback(
    (texto: string, edicaoDaLimpeza: number) => {
      if (edicoes.current === edicaoDaLimpeza) definirLinha({ codigo: texto, selecionado: true })
    },
    [definirLinha],
  )

  const bipar = useCallback(async () => {
    const texto = linhaRef.current.codigo
    // Emptied at once for the next code's keys; drawn empty with the scan's outcome.
    definirLinha({ codigo: '', selecionado: false }, false)
    const limpeza = edicoes.current
    try {
      const desfecho = await escanear(texto, limpeza)
      if (desfecho === 'recusado' && texto.trim() !== '') devolver(texto, limpeza)
      return desfecho === 'entrou'
    } finally {
      desenharLinha()
    }
  }, [definirLinha, desenharLinha, devolver, escanear])

  const biparTexto = useCallback(async (texto: string) => (await escanear(texto)) === 'entrou', [escanear])

  const digitar = useCallback(
    (c: string) => {
      const l = linhaRef.current
      definirLinha({ codigo: l.selecionado ? c : l.codigo + c, selecionado: false }, 'adiado')
    },
    [definirLinha],
  )
  const apagar = useCallback(() => {
    const l = linhaRef.current
    definirLinha({ codigo: l.selecionado ? '' : l.codigo.slice(0, -1), selecionado: false })
  }, [definirLinha])
  const limpar = useCallback(() => definirLinha({ codigo: '', selecionado: false }), [definirLinha])
  const lerCodigo = useCallback(() => linhaRef.current.codigo, [])

  const escolher = useCallback(
    async (item: ItemDaEscolha) => {
      const atual = escolha
      setEscolha(null)
      if (!atual) return false
      const produto = atual.produtos.find((p) => (p.grade_id ?? p.produto_id) === item.id)
      if (!produto) return false
      try {
        return await lancar(produto, atual.leitura, atual.numero)
      } catch (erro) {
        toast.error(textoDoErro(erro, t('checkout.bipagem.erroBuscar')))
        return false
      }
    },
    [escolha, lancar],
  )

  const abrirPesquisa = useCallback(() => {
    const texto = linhaRef.current.codigo
    setPesquisa({ aberta: true, termo: interpretarCodigo(texto)?.codigo ?? texto.trim() })
  }, [])
  const fecharPesquisa = useCallback(() => setPesquisa((p) => ({ ...p, aberta: false })), [])

  const escolherNaPesquisa = useCallback(
    async (escolhido: { id: number; gradeamento_id?: number | null }) => {
      setPesquisa((p) => ({ ...p, aberta: false }))
      const texto = linhaRef.current.codigo
      const quantidade = interpretarCodigo(texto)?.quantidade ?? '1'
      definirLinha({ codigo: '', selecionado: false })
      const limpeza = edicoes.current
      const aba = abaDaVez()
      const numero = aba?.numero ?? null
      const tabela = aba?.cabecalho.tabela_preco_id ?? null
      let entrou = false
      try {
        const produto = await checkoutService.escolhido(escolhido, tabela, aba?.cabecalho.cliente_id ?? null)
        if (!produto) {
          const fora = await checkoutService.porQueNaoVende(String(escolhido.id))
          toast.error(fora ? mensagemForaDaVenda(fora) : t('checkout.bipagem.naoEncontrado', { codigo: String(escolhido.id) }))
        } else if (numero !== null) {
          entrou = await lancar(produto, { codigo: String(escolhido.id), quantidade, totalEtiqueta: null }, numero)
        }
      } catch (erro) {
        toast.error(textoDoErro(erro, t('checkout.bipagem.erroBuscar')))
      }
      if (!entrou && texto.trim() !== '') devolver(texto, limpeza)
      return entrou
    },
    [abaDaVez, definirLinha, devolver, lancar],
  )

  const limparDestaque = useCallback(() => setDestaque(null), [])
  const cancelarEscolha = useCallback(() => setEscolha(null), [])

  return useMemo(
    () => ({
      linha,
      lerCodigo,
      digitar,
      apagar,
      limpar,
      buscando: emBusca > 0,
      bipar,
      biparTexto,
      destaque,
      limparDestaque,
      escolha: { itens: escolha?.itens ?? [], aberta: escolha !== null, escolher, cancelar: cancelarEscolha },
      pesquisa: { aberta: pesquisa.aberta, abrir: abrirPesquisa, fechar: fecharPesquisa, escolher: escolherNaPesquisa, termo: pesquisa.termo },
    }),
    [linha, lerCodigo, digitar, apagar, limpar, emBusca, bipar, biparTexto, destaque, limparDestaque, escolha, escolher, cancelarEscolha, pesquisa, abrirPesquisa, fecharPesquisa, escolherNaPesquisa],
  )
}
