// A large, repeatable population of people for search tests and benchmarks: names from
// common Brazilian first and last names, valid CPF/CNPJ numbers, phones, e-mails,
// addresses and some credit files, with ids starting past the hand-written seed.
// The same `semente` always gives the same rows.

const NOMES = ['MARIA', 'JOSE', 'ANA', 'JOAO', 'ANTONIO', 'FRANCISCO', 'CARLOS', 'PAULO', 'PEDRO', 'LUCAS', 'LUIZ', 'MARCOS',
  'LUIS', 'GABRIEL', 'RAFAEL', 'DANIEL', 'MARCELO', 'BRUNO', 'EDUARDO', 'FELIPE', 'FERNANDA', 'PATRICIA', 'ALINE',
  'SANDRA', 'CAMILA', 'AMANDA', 'BRUNA', 'JESSICA', 'LETICIA', 'JULIANA', 'LUCIANA', 'VANESSA', 'MARIANA', 'GABRIELA',
  'VERA', 'VITORIA', 'LARISSA', 'CLAUDIA', 'BEATRIZ', 'RITA', 'LUANA', 'SONIA', 'RENATA', 'ELIANE', 'TIAGO', 'RODRIGO']
const SOBRENOMES = ['SILVA', 'SANTOS', 'OLIVEIRA', 'SOUZA', 'RODRIGUES', 'FERREIRA', 'ALVES', 'PEREIRA', 'LIMA', 'GOMES',
  'COSTA', 'RIBEIRO', 'MARTINS', 'CARVALHO', 'ALMEIDA', 'LOPES', 'SOARES', 'FERNANDES', 'VIEIRA', 'BARBOSA', 'ROCHA',
  'DIAS', 'NASCIMENTO', 'ANDRADE', 'MOREIRA', 'NUNES', 'MARQUES', 'MACHADO', 'MENDES', 'FREITAS', 'CARDOSO', 'RAMOS',
  'GONCALVES', 'SANTANA', 'TEIXEIRA', 'ARAUJO', 'PINTO', 'CAMPOS', 'CASTRO', 'MONTEIRO']
const RAMOS = ['COMERCIO', 'MERCADO', 'DISTRIBUIDORA', 'CONFECCOES', 'MATERIAIS', 'FARMACIA', 'PADARIA', 'AUTO PECAS', 'PAPELARIA']
const CIDADES = [
  ['SAO PAULO', 'SP', '01', '3550308'], ['RIO DE JANEIRO', 'RJ', '20', '3304557'], ['BELO HORIZONTE', 'MG', '30', '3106200'],
  ['CURITIBA', 'PR', '80', '4106902'], ['PORTO ALEGRE', 'RS', '90', '4314902'], ['SALVADOR', 'BA', '40', '2927408'],
  ['RECIFE', 'PE', '50', '2611606'], ['FORTALEZA', 'CE', '60', '2304400'], ['GOIANIA', 'GO', '74', '5208707'],
  ['CAMPINAS', 'SP', '13', '3509502'],
]
const DDD = { SP: '11', RJ: '21', MG: '31', PR: '41', RS: '51', BA: '71', PE: '81', CE: '85', GO: '62' }
const RUAS = ['RUA DAS FLORES', 'AVENIDA BRASIL', 'RUA SETE DE SETEMBRO', 'RUA DO COMERCIO', 'AVENIDA CENTRAL', 'RUA SAO JOSE']
const BAIRROS = ['CENTRO', 'JARDIM AMERICA', 'VILA NOVA', 'SANTA CRUZ', 'BOA VISTA', 'SAO JOSE']

// mulberry32: small, fast and the same on every machine
function aleatorio(semente) {
  let a = semente >>> 0
  return () => {
    a = (a + 0x6d2b79f5) >>> 0
    let t = a
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

function digito(digitos, pesos) {
  let s = 0
  for (let i = 0; i < pesos.length; i++) s += Number(digitos[i]) * pesos[i]
  const r = s % 11
  return r < 2 ? 0 : 11 - r
}

export function cpfDe(base9) {
  const b = String(base9).padStart(9, '0').slice(-9)
  const d1 = digito(b, [10, 9, 8, 7, 6, 5, 4, 3, 2])
  const d2 = digito(b + d1, [11, 10, 9, 8, 7, 6, 5, 4, 3, 2])
  return b + d1 + d2
}

export function cnpjDe(base12) {
  const b = String(base12).padStart(12, '0').slice(-12)
  const p = [5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2]
  const d1 = digito(b, p)
  const d2 = digito(b + d1, [6, ...p])
  return b + d1 + d2
}

/**
 * `quantidade` people from id `primeiroId` on, with their phone, e-mail, address and
 * credit rows (ids of those from `primeiroId` on as well). Answers {tabela: rows}.
 */
export function gerarPessoas(quantidade, { semente = 20261216, primeiroId = 100000 } = {}) {
  const r = aleatorio(semente)
  const de = (lista) => lista[Math.floor(r() * lista.length)]
  const pessoas = []
  const pessoas_fone = []
  const pessoas_email = []
  const pessoas_endereco = []
  const crediario_cliente = []
  let idFone = primeiroId
  for (let i = 0; i < quantidade; i++) {
    const id = primeiroId + i
    const juridica = r() < 0.12
    const [cidade, uf, prefixoCep, ibge] = de(CIDADES)
    const sobrenome = de(SOBRENOMES)
    const nome = juridica
      ? `${de(RAMOS)} ${sobrenome} ${de(SOBRENOMES)} LTDA`
      : `${de(NOMES)} ${r() < 0.4 ? de(NOMES) + ' ' : ''}${sobrenome} ${de(SOBRENOMES)}`
    const ano = 1950 + Math.floor(r() * 55)
    const mes = String(1 + Math.floor(r() * 12)).padStart(2, '0')
    const dia = String(1 + Math.floor(r() * 28)).padStart(2, '0')
    pessoas.push({
      id,
      nome,
      fantasia: juridica ? `${sobrenome} ${de(RAMOS)}` : null,
      cpf_cnpj: juridica ? cnpjDe(String(10000000 + i) + '0001') : cpfDe(100000000 + i * 7),
      rg_ie: null,
      tipo_pessoa: juridica ? 'j' : 'f',
      cliente: r() < 0.95 ? 1 : 0,
      fornecedor: juridica && r() < 0.5 ? 1 : 0,
      colaborador: r() < 0.01 ? 1 : 0,
      ativo: r() < 0.97 ? 1 : 0,
      nascimento_fundacao: `${ano}-${mes}-${dia}`,
      ultima_compra: r() < 0.6 ? `2026-${String(1 + Math.floor(r() * 11)).padStart(2, '0')}-${dia}` : null,
      score_condicional: Math.floor(r() * 1001),
      segmentos: r() < 0.5 ? [1 + Math.floor(r() * 2)] : [],
      classificacoes: r() < 0.3 ? [1] : [],
      clube_ativacao: r() < 0.3 ? 1 : 0,
      programa_cashback: r() < 0.2 ? 1 : 0,
      pais_id: 1058,
      atualizado_em: '2026-11-02T10:00:00',
    })
    const ddd = DDD[uf]
    const fones = 1 + (r() < 0.3 ? 1 : 0)
    for (let f = 0; f < fones; f++)
      pessoas_fone.push({
        id: idFone++,
        pessoa_id: id,
        fone: ddd + (f === 0 ? '9' + String(10000000 + Math.floor(r() * 89999999)) : String(30000000 + Math.floor(r() * 9999999))),
        codigo_pais: '55',
        tipo: f === 0 ? 'celular' : 'fixo',
        principal: f === 0 ? 1 : 0,
        ativo: 1,
      })
    if (r() < 0.7)
      pessoas_email.push({ id, pessoa_id: id, email: `${nome.split(' ')[0].toLowerCase()}.${id}@exemplo.com.br`, principal: 1, ativo: 1 })
    pessoas_endereco.push({
      id,
      pessoa_id: id,
      cep: prefixoCep + String(Math.floor(r() * 999999)).padStart(6, '0'),
      endereco: de(RUAS),
      numero: String(1 + Math.floor(r() * 2000)),
      complemento: null,
      bairro: de(BAIRROS),
      cidade,
      uf,
      ibge,
      pais: 'BRASIL',
      principal: 1,
      ativo: 1,
      dados: null,
    })
    if (r() < 0.1)
      crediario_cliente.push({
        id,
        pessoa_id: id,
        status: r() < 0.85 ? 'ativo' : 'bloqueado',
        limite_bruto: '1000.00',
        limite_disponivel: String(Math.floor(r() * 1000)) + '.00',
        dia_vencimento: 10,
        dados: null,
        ativo: 1,
      })
  }
  return { pessoas, pessoas_fone, pessoas_email, pessoas_endereco, crediario_cliente }
}
