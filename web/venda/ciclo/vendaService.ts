// The sale lifecycle: opening a sale with its header and document number, changing
// the header, voiding an open sale and rebuilding the open sales after a restart.
// Opening and voiding each run in one native transaction: the header and the series
// number stand or fall together, and the new key is the insert's own.
import { empresaHelper } from '../../dados/empresa'
import { garantirUuidVenda } from '../../dados/identidade'
import { pdvHelper, type RegistroPdv } from '../../dados/pdv'
import { sincronizacao } from '../../dados/sincronizacao'
import { colunasDaTabela, ehSemTabela, executarEmTransacao, obterBanco, sqlInsert, sqlUpdate, type ExecutorSql, type Linha } from '../../dados/sql'
import { liberacaoVenda, type RegistroLiberacao } from '../../seguranca/liberacao'
import { sessao } from '../../seguranca/sessao'
import { usuarioHelper } from '../../seguranca/usuarioHelper'
import { config } from '../../shell/config'
import { lerBooleano, novoUuid } from '../../shell/textos'
import { caixaHelper } from '../caixa/caixaHelper'
import { itemHelper } from '../itemHelper'
import {
  alteracaoDoCpf,
  calcularValidadeOrcamento,
  consumidorFinal,
  conversaoNfce,
  lerCpfNota,
  modeloDav,
  modeloNfce,
  modeloOrcamento,
  modelosParaAbrir,
  montarCabecalho,
  rotulo as rotuloDaVenda,
  statusAberta,
  type CabecalhoVenda,
  type LinhaVenda,
} from '../modeloVenda'
import { layoutDoTerminal, podeTrocarTabela } from '../regrasCarrinho'
import { motivoMinimo, ehParaguai } from './motivo'
import { vendaLocalHelper, type Opcao } from './vendaLocalHelper'

export interface Exigencias {
  pedirCliente: boolean
  pedirVendedor: boolean
  perguntarCpf: boolean
}

export interface VendaAberta {
  hibridoId: number
  cabecalho: CabecalhoVenda & { hibrido_id: number }
  modelo: number
  rotulo: string
}

export interface VendaReaberta extends VendaAberta {
  itens: LinhaVenda[]
}

export interface PedidoDeAbertura {
  cliente: { id: number; cpf_cnpj?: string | null } | null
  vendedorId: number | null
  cpfNota: string | null
  modelo?: number
}

const numero = (v: unknown): number | null => {
  if (v === null || v === undefined || v === '') return null
  const n = Number(v)
  return Number.isFinite(n) ? n : null
}

const SEM_SERIE_NFCE = 'Terminal sem série de NFC-e para a conversão — sincronize a base.'
const STATUS_INUTILIZADA = 'inutilizada'

function pdvComId(pdv: RegistroPdv | null): (RegistroPdv & { id: number }) | null {
  return pdv && numero(pdv.id) !== null ? (pdv as RegistroPdv & { id: number }) : null
}

/** Stored JSON columns travel as JSON values, not as text holding JSON. */
function comDadosLidos(linha: Linha): Linha {
  const d = linha.dados
  if (typeof d !== 'string') return linha
  try {
    return { ...linha, dados: JSON.parse(d) }
  } catch {
    return linha
  }
}

async function alterar(hibridoId: number, campos: Record<string, unknown>): Promise<Record<string, unknown>> {
  const comando = sqlUpdate('vendas', { hibrido_id: hibridoId, ...campos }, await colunasDaTabela('vendas'), { chave: 'hibrido_id' })
  if (comando) await (await obterBanco()).execute(comando.sql, comando.params)
  return campos
}

async function enderecoDoCliente(clienteId: number): Promise<number | null> {
  try {
    const r = await (await obterBanco()).select<Linha>(
      'SELECT id FROM pessoas_endereco WHERE pessoa_id = $1 ORDER BY ifnull(principal, 0) DESC, id LIMIT 1',
      [clienteId],
    )
    return numero(r[0]?.id)
  } catch (erro) {
    if (ehSemTabela(erro)) return null
    throw erro
  }
}

export const vendaService = {
  async exigencias(): Promise<Exigencias> {
    const pdv = await pdvHelper.obter()
    return {
      pedirCliente: lerBooleano(pdv?.solicitar_cadastro, false),
      pedirVendedor: lerBooleano(pdv?.requisitar_vendedor, false),
      perguntarCpf: lerBooleano(pdv?.requisitar_cpf_nota, false),
    }
  },

  async paraguai(): Promise<boolean> {
    return ehParaguai((await empresaHelper.obter())?.pais)
  },

  async vendedorSugerido(): Promise<number | null> {
    if (!config.getSettings().usuarioComoVendedor) return null
    const empresaId = numero((await pdvHelper.obter())?.empresa_id)
    const operador = sessao.obter()
    if (empresaId === null || !operador) return null
    return usuarioHelper.colaboradorDoUsuario(operador.usuarioId, empresaId)
  },

  async iniciar(pedido: PedidoDeAbertura): Promise<VendaAberta> {
    const pdv = pdvComId(await pdvHelper.obter())
    const empresaId = numero(pdv?.empresa_id)
    if (!pdv || empresaId === null) throw new Error('Terminal sem registro — não há como abrir venda.')
    const operador = sessao.obter()
    if (!operador) throw new Error('Sem operador logado.')
    const paraguai = await vendaService.paraguai()
    const leitura = pedido.cpfNota === null || pedido.cpfNota === undefined ? null : lerCpfNota(pedido.cpfNota, paraguai)
    if (leitura?.tipo === 'invalido') throw new Error('CPF/CNPJ da nota inválido.')
    const operaCaixa = lerBooleano(pdv.active_checkout, false)
    const modelo = pedido.modelo ?? modeloDav
    const validade =
      modelo === modeloOrcamento ? calcularValidadeOrcamento(new Date(), await vendaLocalHelper.prazoValidadeOrcamento()) : null
    const colunas = await colunasDaTabela('vendas')

    const hibridoId = await executarEmTransacao(async (tx) => {
      let caixaHibridoId: number | null = null
      if (operaCaixa) {
        const caixa = await caixaHelper.aberto(pdv.id, tx)
        if (!caixa) throw new Error('Não há caixa aberto — abra o caixa antes de vender.')
        caixaHibridoId = caixa.hibridoId
      }
      // The series is read under the transaction's write lock, so no other opening can
      // take the same number between this read and the update below.
      const serie = await vendaLocalHelper.serieDoModelo(pdv.id, modelo, tx)
      if (!serie)
        throw new Error(
          modelo === modeloOrcamento ? 'Terminal sem série de orçamento — sincronize a base.' : 'Terminal sem série DAV — sincronize a base.',
        )
      let serieConversao: { id: number } | null = null
      if (modelo === modeloDav && conversaoNfce(leitura, pdv.modelo_documento_default) === modeloNfce) {
        serieConversao = await vendaLocalHelper.serieDoModelo(pdv.id, modeloNfce, tx)
        if (!serieConversao) throw new Error(SEM_SERIE_NFCE)
      }
      const cabecalho = montarCabecalho(
        { cliente: pedido.cliente, vendedorId: pedido.vendedorId, cpfNota: pedido.cpfNota },
        {
          empresaId,
          pdvId: pdv.id,
          caixaHibridoId,
          operadorId: operador.usuarioId,
          modeloDocumentoDefault: pdv.modelo_documento_default,
          serie,
          serieConversao,
          tabelaPrecoId: numero(pdv.tabela_preco_id) ?? 1,
          armazenamentoId: numero(pdv.produtos_armazenamento_id) ?? 1,
          canalVendaId: numero(pdv.canal_venda_id) ?? 1,
          agora: new Date(),
          validadeOrcamento: validade,
        },
        { paraguai },
      )
      const insert = sqlInsert('vendas', { ...cabecalho }, colunas)
      if (!insert) throw new Error('Estrutura de `vendas` não sincronizada.')
      const r = await tx.execute(insert.sql, insert.params)
      const chave = numero(r.lastInsertId)
      if (chave === null || r.rowsAffected < 1) throw new Error('A venda não foi gravada.')
      await tx.execute('UPDATE serie_fiscal SET documento = $2 WHERE id = $1', [serie.id, cabecalho.documento])
      return chave
    })

    const cabecalho = await vendaLocalHelper.cabecalho(hibridoId)
    if (!cabecalho) throw new Error('A venda não foi gravada.')
    return { hibridoId, cabecalho, modelo, rotulo: await vendaService.rotulo(hibridoId) }
  },

  async modelos(): Promise<number[]> {
    const pdv = pdvComId(await pdvHelper.obter())
    if (!pdv) return [modeloDav]
    const layout = layoutDoTerminal(pdv as { layout?: unknown })
    const temSerieDeOrcamento = layout === 'balcao' && (await vendaLocalHelper.serieDoModelo(pdv.id, modeloOrcamento)) !== null
    return modelosParaAbrir(layout, temSerieDeOrcamento)
  },

  async tabelas(): Promise<Opcao[]> {
    const pdv = pdvComId(await pdvHelper.obter())
    return pdv ? vendaLocalHelper.tabelasDoTerminal(pdv.id, numero(pdv.tabela_preco_id)) : []
  },

  canais: (): Promise<Opcao[]> => vendaLocalHelper.canaisDeVenda(),

  cabecalho: (hibridoId: number) => vendaLocalHelper.cabecalho(hibridoId),

  async rotulo(hibridoId: number): Promise<string> {
    let d = null
    try {
      d = await vendaLocalHelper.dadosDoRotulo(hibridoId)
    } catch {
      d = null
    }
    return rotuloDaVenda({
      documento: d?.documento ?? 0,
      abreviacaoModelo: d?.abreviacao ?? null,
      abreviacaoConversao: d?.abreviacaoConversao ?? null,
      nomeCliente: d?.nomeCliente ?? null,
    })
  },

  async emAndamento(): Promise<{ hibridoId: number }[]> {
    const pdv = pdvComId(await pdvHelper.obter())
    return pdv ? vendaLocalHelper.emAndamento(pdv.id) : []
  },

  /** Every open sale of the terminal, in key order, as the tabs are rebuilt from it. */
  async reabrir(): Promise<VendaReaberta[]> {
    const abertas = await vendaService.emAndamento()
    const vendas: VendaReaberta[] = []
    for (const { hibridoId } of abertas) {
      const lido = await vendaLocalHelper.cabecalho(hibridoId)
      const cabecalho = lido ?? { ...montarCabecalhoPadrao(), hibrido_id: hibridoId }
      const modelo = (await vendaLocalHelper.modeloDaSerie(cabecalho.serie_id)) === modeloOrcamento ? modeloOrcamento : modeloDav
      vendas.push({
        hibridoId,
        cabecalho,
        modelo,
        rotulo: await vendaService.rotulo(hibridoId),
        itens: await itemHelper.daVenda(hibridoId),
      })
    }
    return vendas
  },

  alterarVendedor: (hibridoId: number, vendedorId: number) => alterar(hibridoId, { vendedor_id: vendedorId }),

  async alterarCanal(hibridoId: number, canalId: number, itens: readonly { condicional_item_id?: number | null }[]) {
    if (itens.some((l) => (numero(l.condicional_item_id) ?? 0) > 0))
      throw new Error('O canal de venda não pode ser alterado numa venda com peças de condicional.')
    if (!(await vendaService.canais()).some((c) => c.id === canalId)) throw new Error('Canal de venda não encontrado ou inativo.')
    return alterar(hibridoId, { canal_venda_id: canalId })
  },

  async alterarTabela(hibridoId: number, tabelaId: number) {
    if (!podeTrocarTabela((await pdvHelper.obter()) as { update_table_sell?: unknown } | null)) throw new Error('Este terminal não permite trocar a tabela de preço da venda.')
    if (!(await vendaService.tabelas()).some((t) => t.id === tabelaId)) throw new Error('Tabela de preço não liberada para este terminal.')
    return alterar(hibridoId, { tabela_preco_id: tabelaId, tabela_id: tabelaId })
  },

  async alterarCliente(hibridoId: number, clienteId: number | null) {
    const id = clienteId ?? consumidorFinal
    return alterar(hibridoId, {
      cliente_id: id,
      cliente_endereco_id: await enderecoDoCliente(id),
      cliente_endereco_entrega_id: null,
    })
  },

  alterarEnderecos: (hibridoId: number, enderecos: { cliente_endereco_id?: number | null; cliente_endereco_entrega_id?: number | null }) =>
    alterar(hibridoId, { ...enderecos }),

  async alterarCpfNota(hibridoId: number, texto: string | null) {
    const pdv = pdvComId(await pdvHelper.obter())
    if (!pdv) throw new Error('Terminal sem registro.')
    const serie = await vendaLocalHelper.serieDoModelo(pdv.id, modeloNfce)
    const padrao = pdv.modelo_documento_default
    let mudanca: { cpf: string | null; modelo_conversao_id: number | null; serie_conversao_id: number | null } | null
    if (texto === null) {
      // Taking the CPF off is not the question answered with an empty field: the sale
      // goes back to the terminal's default document.
      const modelo = conversaoNfce(null, padrao)
      mudanca = { cpf: null, modelo_conversao_id: modelo, serie_conversao_id: modelo === modeloNfce ? serie?.id ?? null : null }
    } else {
      mudanca = alteracaoDoCpf(texto, { modeloDocumentoDefault: padrao, serieConversaoId: serie?.id ?? null, paraguai: await vendaService.paraguai() })
    }
    if (!mudanca) throw new Error('CPF/CNPJ da nota inválido.')
    if (mudanca.modelo_conversao_id === modeloNfce && mudanca.serie_conversao_id === null) throw new Error(SEM_SERIE_NFCE)
    return alterar(hibridoId, mudanca)
  },

  aplicarCondicional: (hibridoId: number, campos: Record<string, unknown>) => alterar(hibridoId, campos),

  /** Voids an open sale that never reached the server: its document goes to the outbox and its rows go. */
  async inutilizar(hibridoId: number, motivo: string, registro: RegistroLiberacao | null): Promise<void> {
    const operador = sessao.obter()
    if (!operador) throw new Error('Sem operador logado.')
    await executarEmTransacao(async (tx) => {
      await garantirUuidVenda(tx, hibridoId)
      if (registro) await liberacaoVenda.registrarNaVenda(hibridoId, registro, tx)
      const documento = await documentoDeInutilizacao(hibridoId, motivo, registro, operador.usuarioId, tx)
      await sincronizacao.enfileirar('venda', hibridoId, documento, tx, operador.usuarioId)
      await tx.execute('DELETE FROM venda_itens WHERE hibrido_venda_id = $1', [hibridoId])
      await tx.execute('DELETE FROM vendas WHERE hibrido_id = $1', [hibridoId])
    })
    sincronizacao.despachar()
  },
}

/** The header defaults, for an open sale whose row went missing between the listing and the read. */
function montarCabecalhoPadrao(): CabecalhoVenda {
  return montarCabecalho(
    { cliente: null, vendedorId: null, cpfNota: null },
    {
      empresaId: 0,
      pdvId: 0,
      caixaHibridoId: null,
      operadorId: null,
      modeloDocumentoDefault: null,
      serie: null,
      serieConversao: null,
      tabelaPrecoId: 1,
      armazenamentoId: 1,
      canalVendaId: 1,
      agora: new Date(),
      validadeOrcamento: null,
    },
    { paraguai: false },
  )
}

async function documentoDeInutilizacao(
  hibridoId: number,
  motivo: string,
  registro: RegistroLiberacao | null,
  usuarioId: number,
  tx: ExecutorSql,
): Promise<Record<string, unknown>> {
  const completo = await vendaLocalHelper.documentoCompleto(hibridoId, tx)
  if (!completo) throw new Error('Venda não encontrada.')
  const { modelo_documento_id: _modelo, ...venda } = completo.venda
  if (venda.status !== statusAberta || numero(venda.id) !== null) throw new Error('Só uma venda em andamento pode ser inutilizada.')
  const recusa = motivoMinimo(motivo)
  if (recusa) throw new Error(recusa)
  return {
    ...comDadosLidos(venda),
    status: STATUS_INUTILIZADA,
    itens: completo.itens.map((i) => ({ ...comDadosLidos(i), status: STATUS_INUTILIZADA, condicional_item_id: null, condicional_id: null })),
    log: [
      {
        pdv_uuid: novoUuid(),
        flag: 'venda_inutilizada',
        acao: 'U',
        tabela: 'vendas',
        tipo_liberacao: registro && registro.meio !== 'automatica' ? registro.flag : null,
        text: motivo.trim(),
        usuario_id: usuarioId,
      },
    ],
  }
}
