// TRUViNFSeDANFSeClass: the base of the printed forms (DANFSe) of the older NFS-e component.
// It keeps what the DANFSe prints beside the note (city-hall header, the issuer's and the
// taker's data used where the note has none, the activity text, the issuer's logo), the
// two-way link with the TRUViNFSe whose notes it prints, and the per-document PDF folder.
// Its print operations refuse with their own names; the banded and template forms override
// them. One form, one thread.
#pragma once

#include <string>
#include <vector>

#include "fiscal/core/dfe_report.h"
#include "fiscal/nfse_legacy/nfse.h"

namespace printing {

enum TTipoDANFSE { tpPadrao, tpIssDSF, tpFiorilli, tpAdm };

class TRUViNFSeDANFSeClass : public dfe::TRUViDFeReport, public nfse_legacy::TRUViNFSeDANFSeClass {
public:
  TRUViNFSeDANFSeClass() = default;
  // Unlinks from the component.
  ~TRUViNFSeDANFSeClass() override;

  // The same component again changes nothing; otherwise the old one loses its DANFSE and
  // the new one's DANFSE becomes this form.
  nfse_legacy::TRUViNFSe* RUViNFSe() const override { return nfse_; }
  void SetRUViNFSe(nfse_legacy::TRUViNFSe* componente) override;

  std::string PrestLogo;  // a file name or the picture's bytes
  std::string Prefeitura;  // ";" prints as a line break
  // Used where the note has none.
  std::string RazaoSocial, UF, Endereco, Complemento, Fone, Municipio;
  std::string OutrasInformacaoesImp;  // ";" prints as a line break
  std::string InscMunicipal, EMail_Prestador, CNPJ_Prestador;
  std::string T_InscEstadual, T_InscMunicipal, T_Fone, T_Endereco, T_Complemento, T_Email;
  std::string Atividade;
  bool Cancelada = false;
  bool ImprimeCanhoto = false;
  TTipoDANFSE TipoDANFSE = tpPadrao;  // read by the template form only
  nfse_legacy::TnfseProvedor Provedor = nfse_legacy::proNenhum;
  int TamanhoFonte = 6;                     // read by the template form only
  bool FormatarNumeroDocumentoNFSe = true;  // read by the template form only

  void SetProvedor(nfse_legacy::TnfseProvedor provedor) override { Provedor = provedor; }
  std::string ArquivoPDF() const override { return dfe::TRUViDFeReport::ArquivoPDF(); }

  // A null note means every note of the linked component. Here each raises
  // ERUViNFSeException with the operation's own name.
  virtual void VisualizarDANFSe(const nfse_legacy::TNFSe* nfse);
  void ImprimirDANFSe(const nfse_legacy::TNFSe* nfse) override;
  void ImprimirDANFSePDF(const nfse_legacy::TNFSe* nfse) override;

  // With a linked component holding notes: the component's GetPath over the folder with
  // the first note's issuer CNPJ and state registration (digits), the first note's
  // emission date with EmissaoPathNFSe (else now) and the literal "NFSe" with
  // AdicionarLiteral; the folder is created. Otherwise the folder unchanged.
  std::string MontarCaminhoPDF(const std::string& pasta) override;

  // A note without its NFS-e number (an answer no reader took, an RPS not converted yet)
  // is no NFS-e to print: ERUViNFSeException "NFS-e sem número: não há nota emitida a
  // imprimir".
  static void ExigirNumero(const nfse_legacy::TNFSe& nota);

protected:
  // The notes a request covers: the one given, else every note of the linked component in
  // list order (none without a component), each checked by ExigirNumero before any prints.
  // The notes belong to the component's list.
  std::vector<nfse_legacy::TNFSe*> Notas(const nfse_legacy::TNFSe* nfse) const;
  // The PDF file name of a note: the PDF folder, then NomeDocumento (without its extension)
  // when set, else the note's identifier, then "-nfse.pdf". The name part keeps letters,
  // digits and "-" only. `ordem` above 1 with NomeDocumento set adds "-<ordem>", so that
  // the notes of one request never overwrite each other.
  std::string NomeArquivoPDF(const nfse_legacy::TNFSe& nota, int ordem);
  using dfe::TRUViDFeReport::SetArquivoPDF;

private:
  nfse_legacy::TRUViNFSe* nfse_ = nullptr;
};

}  // namespace printing
