// What the back office checks in a saved sale before taking it: the lines add up to the
// note, the header's totals agree with each other, the titles and the amount left to
// receive cover the note, the payments cover the entry (plus the change given as a
// voucher) and the crediário instalments are its titles. Answers the first mismatch, or
// null. Quotes carry no money and are checked on their lines and header only.

const centavos = (v) => {
  const n = Number(v ?? 0)
  return Number.isFinite(n) ? Math.round(n * 100) : NaN
}
const soma = (lista, campo) => (Array.isArray(lista) ? lista.reduce((s, x) => s + centavos(x?.[campo]), 0) : 0)
const reais = (c) => (c / 100).toFixed(2)

export function divergenciaDaVenda(doc) {
  const itens = Array.isArray(doc.itens) ? doc.itens : []
  if (!itens.length) return 'venda sem itens'
  const nota = centavos(doc.total_nota)
  if (Number.isNaN(nota)) return 'total_nota ilegível'
  const dasLinhas = soma(itens, 'vl_produtos') + soma(itens, 'sub_outros') + soma(itens, 'sub_frete')
  if (dasLinhas !== nota) return `itens somam ${reais(dasLinhas)}, total_nota ${reais(nota)}`
  const doCabecalho = centavos(doc.total_produtos) - centavos(doc.total_desconto) + centavos(doc.total_frete) + centavos(doc.total_outras_despesas)
  if (doCabecalho !== nota) return `produtos - desconto + frete + outras = ${reais(doCabecalho)}, total_nota ${reais(nota)}`
  if (Number(doc.modelo_documento_id) === 4) return null

  const aReceber = doc.caixaBalcao ? centavos(doc.caixaBalcao.valor) : 0
  const titulos = soma(doc.financeiro, 'valor')
  if (titulos + aReceber !== nota) return `títulos ${reais(titulos)} + a receber ${reais(aReceber)}, total_nota ${reais(nota)}`
  const entrada = centavos(doc.total_entrada)
  const vale = doc.valeCredito ? centavos(doc.valeCredito.valor) : 0
  const pagos = soma(doc.pagamento, 'valor')
  if (pagos !== entrada + vale) return `pagamentos ${reais(pagos)}, entrada ${reais(entrada)} + contra-vale ${reais(vale)}`
  const aPrazo = (Array.isArray(doc.financeiro) ? doc.financeiro : []).filter((t) => t?.status === 'A')
  const parcelas = soma(doc.desdobramento, 'valor')
  if (parcelas !== soma(aPrazo, 'valor')) return `parcelas ${reais(parcelas)}, títulos a prazo ${reais(soma(aPrazo, 'valor'))}`
  return null
}
