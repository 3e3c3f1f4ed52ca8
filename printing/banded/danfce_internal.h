// The texts the roll and A4 DANFCe share. Only for printing/banded.
#pragma once

#include <functional>
#include <string>

namespace nfe {
struct TNFe;
}

namespace printing {

class TRUViNFeDANFCEClass;

namespace banded {

// The roll's issuer address: street, ", " number, " " complement, " " district, " - " city,
// " - " state (each when not empty), " " CEP when above 0, " Fone: " phone, " I.E.: " the
// state registration as stored.
std::string EnderecoEmitenteRolo(const nfe::TNFe& n);
// The A4's: street, ", " number, " - " complement, district, city and state, " - " CEP (8
// digits, 99999-999) when not 0, " - TEL: " phone.
std::string EnderecoEmitenteA4(const nfe::TNFe& n);
// The consumer's document line (the foreign id first, a CPF below 12 characters, else a
// CNPJ), the name line and the address line (street, number, complement, district and city
// joined by blanks).
struct TLinhasConsumidor {
  std::string linha, nome, endereco;
};
TLinhasConsumidor LinhasConsumidor(const nfe::TNFe& n);
// nNF zero-filled to 9 digits when formatted, else plain.
std::string NumeroNFCe(const nfe::TNFe& n, bool formatar);
// "INFORMAÇÕES SOBRE A ENTREGA", the name and the address of the delivery place, one line
// each ("" without a delivery street).
std::string Entrega(const nfe::TNFe& n, const std::string& quebra);
// The taxpayer's observations (with ImprimeInfContr), the complementary information and the
// delivery lines, each a line of its own; the line-break character made a CR.
std::string ObservacoesRolo(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n);
// The law 12.741 line of the roll ("" when nothing applies).
std::string LinhaTributosRolo(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n);
// The note of a print: the one passed, else the first loaded one; ERUViNFeException
// "Componente RUViNFe não atribuído" with neither (the list's index error with a component
// and no note).
const nfe::TNFe& NotaDaImpressao(const TRUViNFeDANFCEClass& d, const nfe::TNFe* ANFe);
// Each loaded note in turn, with FIndexImpressaoIndividual at its index and back to 0 at the
// end, also after a failure; the component's error without an NF-e component.
void ParaCadaNotaCarregada(TRUViNFeDANFCEClass& d, const std::function<void(const nfe::TNFe&)>& f);
// The change: the note's, else the component's.
double Troco(const nfe::TNFe& n, const TRUViNFeDANFCEClass& d);
// The consultation address: the note's urlChave, else the NF-e component's for the note's
// state, environment and version ("" without a component).
std::string UrlConsultaNFCe(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n);
// The QR-code text: the one the note carries (infNFeSupl/qrCode), else the one the NF-e
// component computes for it ("" without a component; the component's error when it cannot,
// as without a CSC).
std::string TextoQRCodeNFCe(const TRUViNFeDANFCEClass& d, const nfe::TNFe& n);

}  // namespace banded
}  // namespace printing
