// A print button with a drop-down of the formats a document can come out in.

import { FileText, Printer, Receipt, type LucideIcon } from 'lucide-react'
import { useTraducao } from '../../shell/i18n'
import { Button } from '../../shell/ui/basicos'
import { DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from '../../shell/ui/primitivos'

export type FormatoImpressao = 'a4' | 'cupom' | 'termica'

/** The formats in the order the menu always lists them, with their label keys and icons. */
export const formatosImpressao: readonly { formato: FormatoImpressao; chave: string; icone: LucideIcon }[] = [
  { formato: 'a4', chave: 'impressao.a4', icone: FileText },
  { formato: 'cupom', chave: 'impressao.cupomPdf', icone: Receipt },
  { formato: 'termica', chave: 'impressao.termica', icone: Printer },
]

/** The menu's entries for the formats offered, in the fixed order. */
export function formatosOferecidos(opcoes?: readonly FormatoImpressao[]): typeof formatosImpressao {
  return opcoes ? formatosImpressao.filter((f) => opcoes.includes(f.formato)) : formatosImpressao
}

export interface EscolhaFormatoImpressaoProps {
  aoEscolher: (formato: FormatoImpressao) => void
  rotulo?: string
  opcoes?: readonly FormatoImpressao[]
  desabilitado?: boolean
  compacto?: boolean
}

export function EscolhaFormatoImpressao({ aoEscolher, rotulo, opcoes, desabilitado = false, compacto = false }: EscolhaFormatoImpressaoProps) {
  const { t } = useTraducao()
  const texto = rotulo ?? t('impressao.imprimir')
  return (
    <DropdownMenu>
      <DropdownMenuTrigger asChild disabled={desabilitado}>
        <Button variant="outline" size={compacto ? 'icon' : 'default'} title={texto} aria-label={texto} disabled={desabilitado}>
          <Printer />
          {compacto ? null : <span>{texto}</span>}
        </Button>
      </DropdownMenuTrigger>
      <DropdownMenuContent align="end">
        {formatosOferecidos(opcoes).map(({ formato, chave, icone: Icone }) => (
          <DropdownMenuItem key={formato} data-formato={formato} onSelect={() => aoEscolher(formato)}>
            <Icone className="size-4" />
            {t(chave)}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  )
}
