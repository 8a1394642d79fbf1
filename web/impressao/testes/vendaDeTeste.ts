// The sale print records the receipt and A4 tests share, and a receipt read as lines.
import type { BlocoCupom, DadosLoja, DocumentoImpressao } from '../documento'
import { formatadoresDaMoeda } from '../servico/formatadores'
import type { VendaCupom } from '../cupons/venda'

export const lojaDeTeste: DadosLoja = {
  nome: 'ZELVOR MODAS LTDA',
  fantasia: 'ZELVOR',
  documento: '12345678000195',
  endereco: 'RUA XV DE NOVEMBRO, 100 - CURITIBA/PR',
  telefone: '4133334444',
}

/** A DAV with everything a receipt can carry. */
export function vendaCompleta(): VendaCupom {
  return {
    documento: 4567,
    serie_id: 12,
    n_serie: '1',
    modelo_documento_id: 3,
    n_modelo_documento_abreviado: 'DAV',
    data_emissao: '2026-03-05T12:07:00Z',
    cliente_id: 77,
    n_cliente: 'MARIA DAS GRAÇAS',
    cliente: { pessoa_id: 77, nome: 'MARIA DAS GRAÇAS DE SOUZA', cpf_cnpj: '52998224725', fone: '41999998888', endereco: 'RUA A', numero: 10, bairro: 'CENTRO', cidade: 'CURITIBA', uf: 'PR' },
    vendedor_id: 5,
    n_vendedor: 'JOÃO DA SILVA PEREIRA',
    n_prazo: '30/60/90',
    total_produtos: '219.70',
    total_desconto: '10.00',
    total_frete: '5.00',
    total_acrescimo: '0',
    total_entrada: '50.00',
    total_nota: '214.70',
    itens: [
      {
        produto_id: 123,
        descricao: ' CAMISA POLO ',
        dados: JSON.stringify({
          referenciaInformada: 'REF-9',
          promocao: { id: 1, descricao: 'VERÃO', validade: { tipo: 'ate', data: '2026-03-31', hora: '18:00' } },
          descontoAplicado: { origem: 'promocao' },
        }),
        grade_tam_desc: 'G',
        grade_cor_desc: 'AZUL',
        quantidade: '2',
        valor_unitario: '99.85',
        sub_desconto: '8.00',
        sub_desc_cashback: '2.00',
        sub_frete: '5.00',
        vl_produtos: '199.70',
      },
      { produto_id: 9, descricao: 'MEIA', dados: null, quantidade: '1.5', valor_unitario: '13.3333', vl_produtos: '20.00' },
    ],
    pagamento: [
      { tipo_liquidacao: 'efetivo', valor: '50' },
      { tipo_liquidacao: 'credito', complemento: 'CRÉDITO VISA', valor: '164.70' },
      { tipo_liquidacao: '', valor: '0' },
    ],
    desdobramento: [
      { vencimento: '2026-04-05', valor: '54.90' },
      { vencimento: '2026-05-05', valor: '54.90' },
      { vencimento: '2026-06-05', valor: '54.90' },
    ],
    a_receber_entrega: '30.00',
    a_pagar_no_caixa: null,
    dados_adicionais: 'Entregar no sábado\n\nLigar antes',
  }
}

/** Reais with 2 places, as the receipts' tests print them. */
export const formatoDeTeste = formatadoresDaMoeda({ simbolo: 'R$', decimais: 2, decimaisUnitario: 2 })

/** A receipt's blocks as one text line each, so tests read the order and the values. */
export function linhasDoCupom(doc: DocumentoImpressao): string[] {
  return doc.blocos.map((b: BlocoCupom) => {
    switch (b.tipo) {
      case 'par':
        return `${b.rotulo} = ${b.valor}${b.destaque ? ' [N]' : ''}`
      case 'item':
        return `${b.codigo} | ${b.descricao} | ${b.detalhe} | ${b.total}`
      case 'texto':
      case 'linha':
      case 'faixa':
        return b.texto
      case 'codigoBarras':
        return `[barras ${b.dados}]`
      default:
        return `[${b.tipo}]`
    }
  })
}
