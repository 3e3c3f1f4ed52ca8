#include "fiscal/nfse/abrasf/abrasf_internal.h"

#include <cmath>
#include <variant>

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse::abrasf {

const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string Texto(const dfe::TRUViXmlNode* no, const char* nome) {
  return std::get<std::string>(dfe::LerConteudoNode(Filho(no, nome), dfe::tcStr));
}

std::string Atributo(const dfe::TRUViXmlNode& no, const std::string& nome) {
  if (nome.empty()) return {};
  return dfe::ObterConteudoAtributo(no.Attributes().Items(nome));
}

std::string NormalizarCpfCnpj(std::string documento) {
  if (documento.size() <= 11) return documento;
  documento = rtl::Trim(documento);
  return documento.size() >= 14 ? documento.substr(0, 14) : rtl::PadLeft(documento, 14, '0');
}

std::string CpfOuCnpj(const dfe::TRUViXmlNode* cpfCnpj) {
  std::string documento = Texto(cpfCnpj, "Cpf");
  if (documento.empty()) documento = Texto(cpfCnpj, "Cnpj");
  return NormalizarCpfCnpj(documento);
}

void LerIdentificacaoRps(const dfe::TRUViXmlNode* no, TIdentificacaoRps& rps,
                         IRUViNFSeXProvider& provider) {
  if (no == nullptr) return;
  bool ok = false;
  rps.Numero = Texto(no, "Numero");
  rps.Serie = Texto(no, "Serie");
  rps.Tipo = provider.StrToTipoRPS(ok, Texto(no, "Tipo"));
}

void LerIdentificacaoPrestadorV1(const dfe::TRUViXmlNode* no, TIdentificacao& id) {
  if (no == nullptr) return;
  const dfe::TRUViXmlNode* ident = Filho(no, "IdentificacaoPrestador");
  if (ident == nullptr) ident = no;
  std::string documento = Texto(ident, "Cnpj");
  if (documento.empty()) {
    const dfe::TRUViXmlNode* cc = Filho(ident, "CpfCnpj");
    documento = Texto(cc, "Cpf");
    if (documento.empty()) documento = Texto(cc, "Cnpj");
  }
  id.CpfCnpj = NormalizarCpfCnpj(documento);
  id.InscricaoMunicipal = Texto(ident, "InscricaoMunicipal");
}

double Centavos(double valor) { return std::round(valor * 100) / 100; }

void LerIniIdentificacaoNFSe(const rtl::TMemIniFile& ini, TNFSe& n) {
  const ini::TSecao s(ini, "IdentificacaoNFSe");
  if (!s.Existe()) return;
  if (!rtl::SameText(s.S("TipoXML"), "NFSE")) {
    n.tpXML = txmlRPS;
    return;
  }
  n.tpXML = txmlNFSe;
  bool ok = false;
  n.Numero = s.S("Numero");
  n.SituacaoNfse = StrToStatusNFSe(ok, s.S("StatusNFSe"));
  n.CodigoVerificacao = s.S("CodigoVerificacao");
  n.infNFSe.ID = s.S("ID", n.infNFSe.ID);
  n.NfseSubstituida = s.S("NfseSubstituida");
  n.NfseSubstituidora = s.S("NfseSubstituidora");
  n.ValorCredito = s.N("ValorCredito");
  n.Link = s.S("Link", n.Link);
}

void LerIniRpsSubstituido(const rtl::TMemIniFile& ini, TNFSe& n, IRUViNFSeXProvider& p) {
  const ini::TSecao s(ini, "RpsSubstituido");
  if (!s.Existe()) return;
  bool ok = false;
  n.RpsSubstituido.Numero = s.S("Numero");
  n.RpsSubstituido.Serie = s.S("Serie");
  n.RpsSubstituido.Tipo = p.StrToTipoRPS(ok, s.S("Tipo"));
}

void LerIniNFSeCancelamento(const rtl::TMemIniFile& ini, TNFSe& n) {
  const ini::TSecao s(ini, "NFSeCancelamento");
  if (!s.Existe()) return;
  TConfirmacaoCancelamento& c = n.NfseCancelamento;
  c.Pedido.IdentificacaoNfse.Numero = s.S("NumeroNFSe");
  c.Pedido.IdentificacaoNfse.Cnpj = s.S("CNPJ");
  c.Pedido.IdentificacaoNfse.InscricaoMunicipal = s.S("InscricaoMunicipal");
  c.Pedido.IdentificacaoNfse.CodigoMunicipio = s.S("CodigoMunicipio");
  c.Pedido.CodigoCancelamento = s.S("CodCancel");
  c.DataHora = s.D("DataHora");
}

void LerIniOrgaoGerador(const rtl::TMemIniFile& ini, TNFSe& n) {
  const ini::TSecao s(ini, "OrgaoGerador");
  if (!s.Existe()) return;
  n.OrgaoGerador.CodigoMunicipio = s.S("CodigoMunicipio");
  n.OrgaoGerador.Uf = s.S("UF");
}

void LerIniItens(const rtl::TMemIniFile& ini, TNFSe& n, const std::string& quebradeLinha,
                 const std::function<void(TItemServicoCollectionItem&, int)>& adicional) {
  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Itens" + rtl::IntToStrZero(i, 3));
    if (!s.Existe()) break;
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = Trocar(s.S("Descricao"), "\r\n", quebradeLinha);
    it.ItemListaServico = s.S("ItemListaServico");
    it.xItemListaServico = s.S("xItemListaServico");
    it.Quantidade = s.N("Quantidade");
    it.ValorUnitario = s.N("ValorUnitario");
    it.ValorISS = s.N("ValorIss");
    it.Aliquota = s.N("Aliquota");
    it.BaseCalculo = s.N("BaseCalculo");
    it.ValorTotal = s.N("ValorTotal");
    if (adicional) adicional(it, i);
  }
}

}  // namespace nfse::abrasf
