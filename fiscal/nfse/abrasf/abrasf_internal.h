// What the ABRASF 1 and 2 readers share: node lookups that need no reader, the taker's and
// provider's identification forms, and the INI sections both layouts read alike. Not for
// use outside fiscal/nfse/abrasf.
#pragma once

#include <functional>
#include <string>

#include "fiscal/core/xml_document.h"

namespace rtl {
class TMemIniFile;
}

namespace nfse {

class IRUViNFSeXProvider;
struct TIdentificacao;
struct TIdentificacaoRps;
struct TItemServicoCollectionItem;
struct TNFSe;

namespace abrasf {

// Frees the parsed tree when the reading ends, however it ends.
struct TLiberarDocumento {
  dfe::TRUViXmlDocument& documento;
  ~TLiberarDocumento() { documento.Clear(); }
};

const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* no, const char* nome);
std::string Texto(const dfe::TRUViXmlNode* no, const char* nome);
// The trimmed value of the attribute; "" for an empty name or a missing attribute.
std::string Atributo(const dfe::TRUViXmlNode& no, const std::string& nome);
// A document longer than 11 characters is a CNPJ: trimmed, then left-padded with "0" or cut
// to 14 characters.
std::string NormalizarCpfCnpj(std::string documento);
// "Cpf" of a "CpfCnpj" group, else its "Cnpj", normalised.
std::string CpfOuCnpj(const dfe::TRUViXmlNode* cpfCnpj);
// "Numero", "Serie" and "Tipo" of an identification group.
void LerIdentificacaoRps(const dfe::TRUViXmlNode* no, TIdentificacaoRps& rps,
                         IRUViNFSeXProvider& provider);
// The provider's identification (its "IdentificacaoPrestador" child, or the node itself):
// "Cnpj", else "CpfCnpj"/"Cpf", else "CpfCnpj"/"Cnpj"; and "InscricaoMunicipal".
void LerIdentificacaoPrestadorV1(const dfe::TRUViXmlNode* no, TIdentificacao& id);
// Rounded to cents, so that a sum of amounts compares as the amounts do.
double Centavos(double valor);

// INI sections read the same way by both layouts.
void LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini, TNFSe& nfse);
void LerIniRpsSubstituido(const rtl::TMemIniFile& ini, TNFSe& nfse, IRUViNFSeXProvider& p);
void LerIniNFSeCancelamento(const rtl::TMemIniFile& ini, TNFSe& nfse);
void LerIniOrgaoGerador(const rtl::TMemIniFile& ini, TNFSe& nfse);
// "Itens001", "Itens002"... up to the first missing section, each a new item; `adicional`
// (when given) reads more keys into the item.
void LerIniItens(const rtl::TMemIniFile& ini, TNFSe& nfse, const std::string& quebradeLinha,
                 const std::function<void(TItemServicoCollectionItem&, int)>& adicional);

}  // namespace abrasf
}  // namespace nfse
