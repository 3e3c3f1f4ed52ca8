// The two screens the generators open only when a user is there: the invoice editor on a
// generated note and the dialog of natures of operation. The generators call them through
// this interface; the default does nothing (the editor opens nothing, the dialog chooses
// nothing), which is what an unattended run needs. The screens' own module implements it
// and hands it to the generator. Main thread only.
#pragma once

namespace emission {

class IEditorNota {
 public:
  virtual ~IEditorNota() = default;

  // Shows the invoice editor modally on the nota row `codigo` (insert/alter mode "I"),
  // offering to cancel it when `mostraCancelar`; `gerado` says the row was just generated.
  virtual void AbreNota(int codigo, bool mostraCancelar, bool gerado) {
    (void)codigo;
    (void)mostraCancelar;
    (void)gerado;
  }
  // Shows the natures dialog modally in choice mode; the naturezanota.codigo chosen, 0 when
  // none was.
  virtual int EscolheNatureza() { return 0; }
};

}  // namespace emission
