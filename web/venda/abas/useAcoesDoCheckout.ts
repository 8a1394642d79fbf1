// Turns the sale screen's actions — chosen in the menu, on the free screen or by their
// keys — into calls on the tabs, the header, the scanner line, the lines, the closing
// and the cash-register menu. One window key listener serves the whole screen.
import { useNavigate } from '@tanstack/react-router'
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react'
import { checkoutService } from '../busca/checkoutService'
import { gavetaService } from '../caixa'
import type { MenuDoCaixa, TipoMovimento, ModoMovimento } from '../caixa/useMenuDoCaixa'
import { t } from '../../shell/i18n'
import { overlayAberto, toast } from '../../shell/ui'
import { consumidorFinal, modeloOrcamento, type LinhaVenda } from '../modeloVenda'
import { algumaComItens } from '../regrasCarrinho'
import type { AberturaDoHistorico } from '../custo/DialogoHistoricoDoItem'
import { acaoDoAtalho, acoesDoCheckout, type Acao } from './acoesDoCheckout'
import type { AbasDeVenda } from './useAbasDeVenda'
import type { CabecalhoDaVenda } from './useCabecalhoDaVenda'

/** What the actions need of the scanner line. */
export interface LinhaDoLeitor {
  /** The line's text as the keys left it, also before the screen has drawn them. */
  lerCodigo(): string
  digitar(caractere: string): void
  apagar(): void
  limpar(): void
  bipar(): Promise<boolean>
  biparTexto(texto: string): Promise<boolean>
  pesquisa: { abrir(): void }
}

/** What the actions need of the line operations: the removal and price dialogs. */
export interface ItensDasAcoes {
  pedirRemocao(): void
  pedirPreco(): void
}

/** What the actions need of the closing: open its panel on the active sale. */
export interface FechamentoDasAcoes {
  abrir(): void
}

export type TeclaDoLeitor = 'bipar' | 'abrirEBipar' | 'digitar' | 'apagar' | 'limparCodigo' | 'sair' | 'ignorar' | null

/** The scanner line's keys: what a key does with and without an open sale. */
export function teclaDoLeitor(tecla: string, f: { temVenda: boolean; podeAbrir: boolean; linhaVazia: boolean }): TeclaDoLeitor {
  if (tecla === 'Enter') return f.temVenda ? 'bipar' : f.podeAbrir && !f.linhaVazia ? 'abrirEBipar' : 'ignorar'
  if (tecla === 'Backspace') return 'apagar'
  if (tecla === 'Escape') return f.linhaVazia ? 'sair' : 'limparCodigo'
  if (tecla.length === 1) return f.temVenda || f.podeAbrir ? 'digitar' : 'ignorar'
  return null
}

export function emCampoDeTexto(el: Element | null): boolean {
  if (!el) return false
  if (el instanceof HTMLTextAreaElement) return true
  if (el instanceof HTMLInputElement) return !['checkbox', 'radio', 'button', 'submit', 'reset'].includes(el.type)
  return (el as HTMLElement).isContentEditable === true
}

/** What the actions need of the consignment import: open it for the sale's customer (or none). */
export interface ImportarDasAcoes {
  abrir(cliente: { id: number; nome: string } | null): void
}

export interface OpcoesDasAcoes {
  abas: AbasDeVenda
  importar?: ImportarDasAcoes
  cabecalho: CabecalhoDaVenda
  bipagem: LinhaDoLeitor
  itens: ItensDasAcoes
  menu: MenuDoCaixa
  fechamento: FechamentoDasAcoes
  vendaLiberada: boolean
  teclado?: 'leitor' | 'grade'
  ocultas: ReadonlySet<Acao>
  itemSelecionado?: LinhaVenda | null
}

export interface AcoesDoCheckout {
  executar(acao: Acao, extra?: string): void
  sair(): void
  voltar(): void
  pedirCliente: { aberto: boolean; responder(sim: boolean): void }
  confirmarSaida: { aberto: boolean; responder(sim: boolean): void }
  /** The cost view of an open sale (its local id), or none. */
  custoOperacao: { vendaId: number | null; fechar(): void }
  /** The item history with the sale's customer and the selected line's product, or none. */
  historicoItem: { aberto: AberturaDoHistorico | null; fechar(): void }
  novaDevolucao: { aberto: boolean; fechar(): void }
  /** The new-consignment dialog; a created consignment opens its detail. */
  novaCondicional: { aberto: boolean; fechar(): void; criada(id: number): void }
  /**
   * The customer history: first the choice of the customer (`aberto`), suggesting the
   * active sale's (`sugerido`); then the history of the chosen one (`de`), from which
   * `trocar` goes back to the choice.
   */
  historicoCliente: {
    aberto: boolean
    fechar(): void
    escolher(cliente: ClienteDoHistorico): void
    de: ClienteDoHistorico | null
    fecharHistorico(): void
    sugerido: ClienteDoHistorico | null
    trocar(): void
  }
}

export interface ClienteDoHistorico {
  id: number
  nome: string
}

export function useAcoesDoCheckout(o: OpcoesDasAcoes): AcoesDoCheckout {
  const navegar = useNavigate()
  const [pedindoCliente, setPedindoCliente] = useState(false)
  const [saindo, setSaindo] = useState(false)
  const [custoDe, setCustoDe] = useState<number | null>(null)
  const [historico, setHistorico] = useState<AberturaDoHistorico | null>(null)
  const [devolvendo, setDevolvendo] = useState(false)
  const [escolhendoCliente, setEscolhendoCliente] = useState(false)
  const [historicoDe, setHistoricoDe] = useState<ClienteDoHistorico | null>(null)
  const [clienteSugerido, setClienteSugerido] = useState<ClienteDoHistorico | null>(null)
  const [novaCondicional, setNovaCondicional] = useState(false)
  const ref = useRef(o)
  ref.current = o
  // A code typed before any sale existed waits for its new tab to be the active one.
  const aBipar = useRef<{ numero: number; texto: string } | null>(null)
  const ativaAgora = o.abas.venda?.numero ?? null
  useEffect(() => {
    const p = aBipar.current
    if (!p || p.numero !== ativaAgora) return
    aBipar.current = null
    void ref.current.bipagem.biparTexto(p.texto)
  }, [ativaAgora])

  const sair = useCallback(() => {
    if (algumaComItens(ref.current.abas.vendasRef.current)) return setSaindo(true)
    void navegar({ to: '/' })
  }, [navegar])

  const executar = useCallback(
    (acao: Acao, extra?: string) => {
      const { abas, cabecalho, bipagem, itens, menu, fechamento, ocultas, itemSelecionado, importar } = ref.current
      const def = acoesDoCheckout.find((a) => a.acao === acao)
      if (!def || !def.ativa || ocultas.has(acao)) return
      const venda = abas.venda
      if (def.precisaVenda && !venda && acao !== 'novaVenda' && acao !== 'buscarProdutos') return
      switch (acao) {
        case 'novaVenda':
          return void abas.novaAba()
        case 'proximaAba':
          return abas.irParaProxima()
        case 'cancelamento':
          return venda ? abas.fechar.pedir(venda.numero) : undefined
        case 'fecharVenda':
          if (!venda) return
          if (venda.modelo === modeloOrcamento && (venda.cabecalho.cliente_id ?? consumidorFinal) === consumidorFinal) return setPedindoCliente(true)
          return fechamento.abrir()
        case 'trocarCliente':
          return venda ? cabecalho.cliente.pedirTroca(venda) : undefined
        case 'alterarVendedor':
          return venda ? cabecalho.abrirVendedor(venda) : undefined
        case 'alterarCpf':
          return venda ? cabecalho.cpf.editar(venda) : undefined
        case 'removerItem':
          return venda && venda.itens.length > 0 ? itens.pedirRemocao() : undefined
        case 'alterarPreco':
          return venda && venda.itens.length > 0 ? itens.pedirPreco() : undefined
        case 'buscarProdutos':
          if (!venda) return void toast.warning(t('venda.acoes.semVendaParaBuscar'))
          return bipagem.pesquisa.abrir()
        case 'consultaPreco':
          return void navegar({ to: '/consultar-preco' })
        case 'consultaPrecoDoItem': {
          if (!itemSelecionado) return void toast.warning(t('venda.acoes.selecioneLinha'))
          const grade = Number(itemSelecionado.grade_id ?? 0)
          return void navegar({
            to: '/consultar-preco',
            search: { produto: itemSelecionado.produto_id, ...(grade > 0 ? { grade } : {}) } as never,
          })
        }
        case 'custoOperacao':
          return venda ? setCustoDe(venda.hibridoId) : undefined
        case 'historicoItem': {
          if (!venda) return
          const produto = itemSelecionado ? { id: Number(itemSelecionado.produto_id), descricao: String(itemSelecionado.descricao ?? '') } : null
          return void checkoutService
            .clienteDaVenda(venda)
            .catch(() => null)
            .then((cliente) => setHistorico({ cliente, produto }))
        }
        case 'historico': {
          // the consumidor final has no history worth suggesting
          const atual = venda ? cabecalho.cliente.atual : null
          setClienteSugerido(atual && atual.id !== consumidorFinal ? { id: atual.id, nome: atual.nome || atual.fantasia || `#${atual.id}` } : null)
          setHistoricoDe(null)
          return setEscolhendoCliente(true)
        }
        case 'abrirCaixa':
          return menu.pedirAbrirCaixa()
        case 'fecharCaixa':
          return menu.pedirFecharCaixa(abas.vendasRef.current.length > 0)
        case 'sangria':
        case 'suprimento':
          return menu.movimento.abrir(acao as TipoMovimento, (extra as ModoMovimento | undefined) ?? 'lista')
        case 'recebimento':
          return menu.recebimento.abrir()
        case 'pendentes':
          return menu.pendentes.abrir()
        case 'consultaValePresente':
          return menu.valePresente.abrir()
        case 'alterarCambio':
          return menu.cambio.abrir()
        case 'devolucao':
          return setDevolvendo(true)
        case 'abrirGaveta':
          return void gavetaService
            .abrir()
            .then((r) => (r.ok ? undefined : toast.error(t('venda.acoes.falhaGaveta'), { description: r.msg })))
            .catch((e: unknown) => toast.error(t('venda.acoes.falhaGaveta'), { description: String((e as Error)?.message ?? e) }))
        case 'condicional':
          return setNovaCondicional(true)
        case 'importarCondicional':
          if (!importar) break
          if (!venda) return importar.abrir(null)
          return void checkoutService
            .clienteDaVenda(venda)
            .catch(() => null)
            .then((cliente) => importar.abrir(cliente))
        default:
          break
      }
      // An action whose screen this layout does not wire.
      toast.info(t('venda.acoes.indisponivel', { acao: t(`checkout.acoes.${acao}`) }))
    },
    [navegar],
  )

  useLayoutEffect(() => {
    const aoTeclar = (e: KeyboardEvent) => {
      const { ocultas, teclado = 'leitor', bipagem, abas, vendaLiberada } = ref.current
      const atalho = acaoDoAtalho(e, ocultas)
      if (atalho) {
        if (overlayAberto()) return
        e.preventDefault()
        executar(atalho.acao)
        return
      }
      if (e.defaultPrevented || overlayAberto() || e.ctrlKey || e.metaKey || e.altKey) return
      const noCampo = emCampoDeTexto(document.activeElement)
      if (teclado === 'grade') {
        if (e.key === 'Escape' && !noCampo) {
          e.preventDefault()
          sair()
        }
        return
      }
      if (noCampo) return
      const acao = teclaDoLeitor(e.key, { temVenda: !!abas.venda, podeAbrir: vendaLiberada, linhaVazia: bipagem.lerCodigo().trim() === '' })
      if (acao === null) return
      e.preventDefault()
      switch (acao) {
        case 'bipar':
          return void bipagem.bipar()
        case 'abrirEBipar': {
          const texto = bipagem.lerCodigo()
          bipagem.limpar()
          return void abas.novaAba().then((aba) => {
            if (!aba) return
            if (ref.current.abas.venda?.numero === aba.numero) void ref.current.bipagem.biparTexto(texto)
            else aBipar.current = { numero: aba.numero, texto }
          })
        }
        case 'digitar':
          return bipagem.digitar(e.key)
        case 'apagar':
          return bipagem.apagar()
        case 'limparCodigo':
          return bipagem.limpar()
        case 'sair':
          return sair()
        default:
          return
      }
    }
    window.addEventListener('keydown', aoTeclar)
    return () => window.removeEventListener('keydown', aoTeclar)
  }, [executar, sair])

  return {
    executar,
    sair,
    voltar: sair,
    pedirCliente: {
      aberto: pedindoCliente,
      responder(sim) {
        setPedindoCliente(false)
        const venda = ref.current.abas.venda
        if (sim && venda) ref.current.cabecalho.cliente.pedirTroca(venda)
      },
    },
    custoOperacao: { vendaId: custoDe, fechar: () => setCustoDe(null) },
    historicoItem: { aberto: historico, fechar: () => setHistorico(null) },
    historicoCliente: {
      aberto: escolhendoCliente,
      fechar: () => setEscolhendoCliente(false),
      escolher(cliente) {
        setEscolhendoCliente(false)
        setHistoricoDe(cliente)
      },
      de: historicoDe,
      fecharHistorico: () => setHistoricoDe(null),
      sugerido: clienteSugerido,
      trocar() {
        setHistoricoDe(null)
        setEscolhendoCliente(true)
      },
    },
    confirmarSaida: {
      aberto: saindo,
      responder(sim) {
        setSaindo(false)
        if (sim) void navegar({ to: '/' })
      },
    },
    novaDevolucao: { aberto: devolvendo, fechar: () => setDevolvendo(false) },
    novaCondicional: {
      aberto: novaCondicional,
      fechar: () => setNovaCondicional(false),
      criada(id) {
        setNovaCondicional(false)
        void navegar({ to: '/condicional/$id', params: { id: String(id) } })
      },
    },
  }
}
