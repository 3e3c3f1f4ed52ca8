// What the banded DANFSe layouts share: the four form classes and the text forms of their
// boxes. Only for printing/nfse.
#pragma once

#include <string>

#include "printing/nfse/danfse_rl.h"

namespace nfse {
struct TNFSe;
struct TEndereco;
}  // namespace nfse

namespace printing {

class TfrlXDANFSeRLRetrato : public TfrlXDANFSeRL {
public:
  using TfrlXDANFSeRL::TfrlXDANFSeRL;

protected:
  void Construir() override;
  void RLNFSeBeforePrint() override;

private:
  void PreencherTomador();
  void PreencherItem();
  void PreencherOutrasInformacoes();
};

class TfrlXDANFSeRLSimplISS : public TfrlXDANFSeRL {
public:
  using TfrlXDANFSeRL::TfrlXDANFSeRL;

protected:
  void Construir() override;
  void RLNFSeBeforePrint() override;

private:
  void PreencherTomador();
  void PreencherObservacoes();
};

class TfrlXDANFSeRLISSnet : public TfrlXDANFSeRL {
public:
  using TfrlXDANFSeRL::TfrlXDANFSeRL;

protected:
  void Construir() override;
  void RLNFSeBeforePrint() override;

private:
  void PreencherTomador();
  void PreencherOutrasInformacoes();
};

class TfrlXDANFSeRLPadraoNacional : public TfrlXDANFSeRL {
public:
  using TfrlXDANFSeRL::TfrlXDANFSeRL;

protected:
  void Construir() override;
  void RLNFSeBeforePrint() override;
};

namespace danfse {

// A caption of `wc` pixels at (l, t) named `nome` + "_c", and its value `wv` wide after it
// named `nome`; the value is answered.
report::TLabel& Campo(report::TBand& b, const std::string& nome, double l, double t, double wc,
                      double wv, const std::string& caption, double px, const std::string& fonte,
                      bool negrito = true);
// The picture of the whole link as a QR code (UTF-8, quiet zone of one module, one pixel per
// module, black on white), stretched and centred; cleared for an empty link.
void QRCode(report::TImage& imagem, const std::string& link);
// The logo through CarregarLogo; enlarged (and then placed by ExpandeLogoMarcaConfig) when
// the component's explicit logo size is 0 and ExpandeLogoMarca is on: answers whether it was.
bool Logo(report::TImage& imagem, const TRUViNFSeXDANFSeRL& d, double l, double t, double w,
          double h);

// ",0.00" with the Brazilian separators.
std::string Moeda(double v);
// The text read as a whole number (0 when it is not one) in 11 digits.
std::string Numero11(const std::string& numero);
// CEP: its digits; fewer than 5 left-filled to 5, then exactly 5 right-filled to 8, any
// other count left-filled to 8 (a longer one keeps its first 8); 99999-999. "" without digits.
std::string CEP(const std::string& cep);
std::string Fone(const std::string& fone);
std::string CNPJouCPF(const std::string& documento);
// "dd/mm/yyyy" and "dd/mm/yyyy hh:nn:ss".
std::string Data(double dt);
std::string DataHora(double dt);
// The competence: dd/mm/yyyy when `completa`, else mm/yyyy; "" when zero or negative.
std::string Competencia(double dt, bool completa);
// The prestador's three address lines (street, number and complement; district,
// municipality, state and CEP; telephone and e-mail), from trimmed parts.
std::string EnderecoPrestador(const TPrestadorConfig& p);
// The tomador's address: the configured street with the note's CEP when the note has no
// street; ", Pais: " and the country for a foreign ("EX") one; else street, number, district
// and CEP.
std::string EnderecoTomador(const nfse::TEndereco& e, const TTomadorConfig& emVigor);
// The environment and cancellation notice: "NFS-e CANCELADA" for a note the component or
// the note marks cancelled, else the homologation text when Producao is snNao; "" for none.
std::string Aviso(const TRUViNFSeXDANFSeRL& d, const nfse::TNFSe& n);
// The receipt stub's line: emission dd/mm/yy, tomador and net value, no blanks between.
std::string LinhaCanhoto(const nfse::TNFSe& n);

}  // namespace danfse

}  // namespace printing
