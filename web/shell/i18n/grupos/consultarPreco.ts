// The price check's texts: the refusals of the product consultation service.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    consultarPreco: {
      informeCodigo: 'Informe o código do produto.',
      semArmazenamento: 'Este terminal não tem armazenamento configurado — ajuste o cadastro do PDV no ERP.',
      naoEncontrado: 'Produto não encontrado.',
      semPermissaoCusto: 'Sem permissão para ver o custo.',
      semEmpresaCondicionais: 'Sem a empresa do armazém não dá para consultar os condicionais.',
      erroStatus: 'Erro {{status}}',
    },
  },
  es: {
    consultarPreco: {
      informeCodigo: 'Informe el código del producto.',
      semArmazenamento: 'Este terminal no tiene depósito configurado — ajuste el registro del PDV en el ERP.',
      naoEncontrado: 'Producto no encontrado.',
      semPermissaoCusto: 'Sin permiso para ver el costo.',
      semEmpresaCondicionais: 'Sin la empresa del depósito no se pueden consultar los condicionales.',
      erroStatus: 'Error {{status}}',
    },
  },
  en: {
    consultarPreco: {
      informeCodigo: 'Enter the product code.',
      semArmazenamento: 'This terminal has no storage set up — fix the terminal record in the back office.',
      naoEncontrado: 'Product not found.',
      semPermissaoCusto: 'No permission to see the cost.',
      semEmpresaCondicionais: 'Without the storage’s company the consignments cannot be looked up.',
      erroStatus: 'Error {{status}}',
    },
  },
} satisfies GrupoDeTextos
