// The consignment receipt the customer takes home: who took the pieces and until when,
// and the pieces still pending, returned and billed, each section with its own total.
import { bloco, type BlocoCupom, cabecalhoEmpresa, type DadosLoja, type DocumentoImpressao, faixaTitulo, type FormatadoresCupom, linhaQuantidadeItens, linhasEndereco, nomeComCodigo, nomeComExtras, nomeCurto, rodapeFabricante } from '../../impressao'
import { textoOuNulo } from '../../shell/textos'
import { formatarData, formatarDataHora } from '../../shell/datas'
import { arredondarDecimal, multiplicarDecimais, somarDecimais } from '../../shell/decimais'
import { mascararDocumento, mascararTelefone } from '../../shell/documentos'
import type { PecaCondicional, RegistroCondicional } from './tipos'

const largura = (colunas: number, rotulo: string) => colunas - Array.from(rotulo).length - 1
const numeroOuZero = (v: unknown): string => {
  const t = textoOuNulo(v)
  return t !== null && Number.isFinite(Number(t)) ? t : '0'
}

export interface SecaoDoCupom {
  titulo: 'PENDENTE' | 'DEVOLVIDO' | 'FATURADO'
  linhas: { peca: PecaCondicional; quantidade: string; total: string }[]
}

/** A line's unit price: after the discount when it has one, else the list price. */
function precoDaPeca(p: PecaCondicional): string {
  const final = textoOuNulo(p.valor_final)
  return final !== null && Number.isFinite(Number(final)) ? final : numeroOuZero(p.valor_unitario)
}

/** The receipt's sections in order, each with only its lines above 0; empty sections left out. */
export function secoesDoCupom(r: RegistroCondicional, casasTotal = 2): SecaoDoCupom[] {
  const secao = (titulo: SecaoDoCupom['titulo'], lista: PecaCondicional[] | undefined, membro: 'quantidade' | 'devolvido' | 'faturado'): SecaoDoCupom => ({
    titulo,
    linhas: (lista ?? [])
      .filter((p) => Number(p[membro]) > 0)
      .map((p) => {
        const quantidade = numeroOuZero(p[membro])
        return { peca: p, quantidade, total: arredondarDecimal(multiplicarDecimais(quantidade, precoDaPeca(p)), casasTotal) }
      }),
  })
  return [secao('PENDENTE', r.itens, 'quantidade'), secao('DEVOLVIDO', r.devolvido, 'devolvido'), secao('FATURADO', r.faturado, 'faturado')].filter((s) => s.linhas.length > 0)
}

/** The customer's address on one line: "endereco, numero", bairro, "cidade/uf", the parts present joined by " - ". */
export function enderecoDoCliente(c: Record<string, unknown> | null | undefined): string | null {
  if (!c) return null
  const rua = [textoOuNulo(c.endereco), textoOuNulo(c.numero)].filter((x) => x !== null).join(', ')
  const cidade = [textoOuNulo(c.cidade), textoOuNulo(c.uf)].filter((x) => x !== null).join('/')
  const partes = [rua, textoOuNulo(c.bairro) ?? '', cidade].filter((x) => x.trim() !== '')
  return partes.length ? partes.join(' - ') : null
}

export function cupomCondicional(r: RegistroCondicional, empresa: DadosLoja, formato: FormatadoresCupom, colunas: number, casasTotal = 2): DocumentoImpressao {
  const blocos: BlocoCupom[] = [...cabecalhoEmpresa(empresa, colunas), ...faixaTitulo(`CONDICIONAL Nº ${r.id}`), bloco.par('EMISSÃO', formatarDataHora(r.data_emissao ?? null))]
  const vendedor = textoOuNulo(r.n_vendedor)
  if (vendedor !== null) blocos.push(bloco.par('VENDEDOR', nomeComCodigo(r.vendedor_id, nomeCurto(vendedor), largura(colunas, 'VENDEDOR'))))
  if (textoOuNulo(r.data_limite_conclusao) !== null) blocos.push(bloco.par('DEVOLVER ATÉ', formatarData(r.data_limite_conclusao ?? null), true))
  blocos.push(bloco.separador('─'))

  const c = r.cliente ?? null
  const nome = textoOuNulo(c?.nome) ?? textoOuNulo(r.n_cliente)
  if (nome !== null) blocos.push(bloco.par('CLIENTE', nomeComCodigo(r.cliente_id, nome, largura(colunas, 'CLIENTE')), true))
  const documento = textoOuNulo(c?.cpf_cnpj) ?? textoOuNulo(r.cpf_cnpj)
  if (documento !== null) blocos.push(bloco.par('CPF/CNPJ', mascararDocumento(documento), true))
  const fone = textoOuNulo(c?.fone) ?? textoOuNulo(c?.celular) ?? textoOuNulo(r.fone)
  if (fone !== null) blocos.push(bloco.par('FONE', mascararTelefone(fone), true))
  for (const linha of linhasEndereco(enderecoDoCliente(c), colunas)) blocos.push(bloco.texto(linha))

  const secoes = secoesDoCupom(r, casasTotal)
  const somas: string[] = []
  for (const s of secoes) {
    blocos.push(bloco.faixa(s.titulo))
    for (const { peca: p, quantidade, total } of s.linhas) {
      const unidade = textoOuNulo(p.unidade_medida)
      let detalhe = `${formato.quantidade(quantidade)}${unidade ? ' ' + unidade : ''} x ${formato.unitario(precoDaPeca(p))}`
      if (Number(p.sub_desconto) > 0) detalhe += `  Desc: ${formato.moedaDestaque(p.sub_desconto)}`
      blocos.push(bloco.item(textoOuNulo(p.produto_id) ?? '', nomeComExtras(p.descricao, p.grade_1, p.grade_2), detalhe, formato.moeda(total)))
    }
    const soma = somarDecimais(s.linhas.map((l) => l.total))
    somas.push(soma)
    blocos.push(...linhaQuantidadeItens(formato.quantidade(somarDecimais(s.linhas.map((l) => l.quantidade))), formato.moedaDestaque(soma)))
  }
  if (secoes.length > 1) blocos.push(bloco.separador('═'), bloco.par('VALOR TOTAL', formato.moedaDestaque(somarDecimais(somas)), true))
  blocos.push(...rodapeFabricante())
  return { titulo: `cupom condicional ${r.id}`, blocos }
}
