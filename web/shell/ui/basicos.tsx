// Thin styled wrappers over plain elements: buttons, inputs, key caps, labels, badges
// and avatars. Only what the terminal adds to the plain element is behaviour here.

import { cva, type VariantProps } from 'class-variance-authority'
import { Label as LabelPrimitivo, Slot } from 'radix-ui'
import { forwardRef, useState, type ComponentProps, type HTMLAttributes, type InputHTMLAttributes } from 'react'
import { juntarClasses } from './juntarClasses'

export const variantesBotao = cva(
  'inline-flex items-center justify-center gap-2 whitespace-nowrap rounded-md text-sm font-medium transition-colors ' +
    'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-1 ' +
    'disabled:pointer-events-none disabled:opacity-50 [&_svg]:size-4 [&_svg]:shrink-0',
  {
    variants: {
      variant: {
        default: 'bg-primary text-primary-foreground hover:bg-primary/90',
        destructive: 'bg-destructive text-destructive-foreground hover:bg-destructive/90',
        outline: 'border border-input bg-background hover:bg-accent hover:text-accent-foreground',
        secondary: 'bg-secondary text-secondary-foreground hover:bg-secondary/80',
        ghost: 'hover:bg-accent hover:text-accent-foreground',
        link: 'text-primary underline-offset-4 hover:underline',
      },
      size: {
        default: 'h-9 px-4 py-2',
        sm: 'h-8 rounded-md px-3 text-xs',
        lg: 'h-10 rounded-md px-8',
        icon: 'h-9 w-9',
      },
    },
    defaultVariants: { variant: 'default', size: 'default' },
  },
)

export interface ButtonProps extends ComponentProps<'button'>, VariantProps<typeof variantesBotao> {
  /** Renders the single child element with the button's classes instead of a button. */
  asChild?: boolean
}

export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { className, variant, size, asChild = false, type, ...props },
  ref,
) {
  const Comp = asChild ? Slot.Root : 'button'
  return (
    <Comp
      ref={ref}
      type={asChild ? undefined : (type ?? 'button')}
      className={juntarClasses(variantesBotao({ variant, size }), className)}
      {...props}
    />
  )
})

export const classesCampo =
  'flex h-9 w-full rounded-md border border-input bg-field px-3 py-1 text-sm transition-colors ' +
  'placeholder:text-muted-foreground focus-visible:outline-none focus-visible:ring-1 focus-visible:ring-ring ' +
  'focus:bg-input-focus disabled:cursor-not-allowed disabled:opacity-50'

/** A text input with the browser's autocomplete, autocorrect and spell checking off. */
export const Input = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function Input(
  { className, type = 'text', ...props },
  ref,
) {
  return (
    <input
      ref={ref}
      type={type}
      autoComplete="off"
      autoCorrect="off"
      autoCapitalize="off"
      spellCheck={false}
      className={juntarClasses(classesCampo, className)}
      {...props}
    />
  )
})

const variantesKbd = cva('inline-flex h-5 min-w-5 items-center justify-center rounded-sm border px-1 font-mono text-2xs font-medium', {
  variants: {
    variant: {
      muted: 'border-border bg-muted text-muted-foreground',
      'on-primary': 'border-primary-foreground/30 bg-primary-foreground/15 text-primary-foreground',
    },
  },
  defaultVariants: { variant: 'muted' },
})

export function Kbd({ className, variant, ...props }: HTMLAttributes<HTMLElement> & VariantProps<typeof variantesKbd>) {
  return <kbd className={juntarClasses(variantesKbd({ variant }), className)} {...props} />
}

export function Label({ className, ...props }: ComponentProps<typeof LabelPrimitivo.Root>) {
  return (
    <LabelPrimitivo.Root
      className={juntarClasses('text-sm font-medium leading-none peer-disabled:cursor-not-allowed peer-disabled:opacity-70', className)}
      {...props}
    />
  )
}

const variantesBadge = cva('inline-flex items-center rounded-md border px-2 py-0.5 text-xs font-semibold', {
  variants: {
    variant: {
      default: 'border-transparent bg-primary text-primary-foreground',
      secondary: 'border-transparent bg-secondary text-secondary-foreground',
      destructive: 'border-transparent bg-destructive text-destructive-foreground',
      outline: 'text-foreground',
    },
  },
  defaultVariants: { variant: 'default' },
})

export function Badge({ className, variant, ...props }: HTMLAttributes<HTMLSpanElement> & VariantProps<typeof variantesBadge>) {
  return <span className={juntarClasses(variantesBadge({ variant }), className)} {...props} />
}

const tamanhosAvatar = { sm: 'size-8 text-xs', md: 'size-10 text-sm', lg: 'size-14 text-lg', xl: 'size-20 text-2xl' }

/** The first letter of the name in upper case; "U" for an empty name. */
export function inicialDoNome(nome: string | null | undefined): string {
  const primeira = Array.from(String(nome ?? '').trim())[0]
  return primeira ? primeira.toLocaleUpperCase('pt-BR') : 'U'
}

export function Avatar({ src, name, size = 'md', className }: { src?: string | null; name?: string | null; size?: keyof typeof tamanhosAvatar; className?: string }) {
  const [falhou, setFalhou] = useState<string | null>(null)
  const mostrarImagem = !!src && falhou !== src
  return (
    <span className={juntarClasses('inline-flex shrink-0 items-center justify-center overflow-hidden rounded-full bg-muted font-semibold text-muted-foreground', tamanhosAvatar[size], className)}>
      {mostrarImagem ? (
        <img src={src} alt={name ?? ''} className="size-full object-cover" onError={() => setFalhou(src)} />
      ) : (
        inicialDoNome(name)
      )}
    </span>
  )
}
