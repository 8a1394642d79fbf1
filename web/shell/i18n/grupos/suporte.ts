// The support-password lock of the SQL console.
import type { GrupoDeTextos } from '../grupos'

export default {
  'pt-BR': {
    suporte: {
      titulo: 'Console SQL — Suporte',
      texto: 'Acesso restrito. Informe a senha de suporte.',
      senha: 'Senha',
      entrar: 'Entrar',
      incorreta: 'Senha incorreta.',
    },
  },
  es: {
    suporte: {
      titulo: 'Consola SQL — Soporte',
      texto: 'Acceso restringido. Informe la contraseña de soporte.',
      senha: 'Contraseña',
      entrar: 'Entrar',
      incorreta: 'Contraseña incorrecta.',
    },
  },
  en: {
    suporte: {
      titulo: 'SQL console — Support',
      texto: 'Restricted access. Enter the support password.',
      senha: 'Password',
      entrar: 'Enter',
      incorreta: 'Wrong password.',
    },
  },
} satisfies GrupoDeTextos
