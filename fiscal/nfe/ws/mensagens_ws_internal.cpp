#include "fiscal/nfe/ws/mensagens_ws_internal.h"

#include <variant>

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/xml_base.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe::mensagens_ws {

std::string Escapar(const std::string& valor, const std::string& campo) {
  const std::string texto = rtl::DecodeAnsiFallback(valor);
  std::string r;
  r.reserve(texto.size() + 8);
  for (const char c : texto) {
    switch (c) {
      case '&':
        r += "&amp;";
        break;
      case '<':
        r += "&lt;";
        break;
      case '>':
        r += "&gt;";
        break;
      case '"':
        r += "&quot;";
        break;
      case '\'':
        r += "&#39;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
          throw dfe::ERUViDFeException("Caractere de controle inválido em " + campo);
        r += c;
    }
  }
  return r;
}

std::string Elemento(const std::string& tag, const std::string& valor) {
  return "<" + tag + ">" + Escapar(valor, tag) + "</" + tag + ">";
}

void Falhar(const std::string& mensagem) { throw dfe::ERUViDFeException(mensagem); }

const dfe::TRUViXmlNode& CarregarRaiz(dfe::TRUViXmlDocument& doc, const std::string& xml) {
  if (rtl::Trim(xml).empty()) Falhar("XML de retorno vazio");
  try {
    doc.LoadFromXml(xml);
  } catch (const dfe::ERUViXmlException& e) {
    Falhar("XML de retorno inválido: " + e.Message);
  }
  if (doc.Root() == nullptr) Falhar("XML de retorno sem elemento raiz");
  return *doc.Root();
}

void ExigirRaiz(const dfe::TRUViXmlNode& raiz, std::initializer_list<std::string_view> nomes) {
  const std::string nome = raiz.LocalName();
  for (const std::string_view esperado : nomes)
    if (rtl::StartsText(std::string(esperado), nome)) return;
  Falhar("Elemento " + std::string(*nomes.begin()) + " não encontrado no retorno (raiz: " + nome +
         ")");
}

const dfe::TRUViXmlNode* Filho(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return pai == nullptr ? nullptr : pai->Childrens().FindAnyNs(nome);
}

std::string Texto(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return std::get<std::string>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcStr));
}

int Inteiro(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return std::get<int>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcInt));
}

double Decimal(const dfe::TRUViXmlNode* pai, const std::string& nome, dfe::TRUViTipoCampo tipo) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), tipo));
}

rtl::TDateTime Data(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcDat));
}

rtl::TDateTime DataHora(const dfe::TRUViXmlNode* pai, const std::string& nome) {
  return std::get<double>(dfe::LerConteudoNode(Filho(pai, nome), dfe::tcDatHor));
}

std::string Atributo(const dfe::TRUViXmlNode* no, const std::string& nome) {
  return no == nullptr ? std::string() : dfe::ObterConteudoAtributo(no->Attributes().Items(nome));
}

std::string CNPJCPF(const dfe::TRUViXmlNode* pai) {
  std::string documento = Texto(pai, "CNPJ");
  return documento.empty() ? Texto(pai, "CPF") : documento;
}

dfe::TRUViTipoAmbiente Ambiente(const dfe::TRUViXmlNode* pai) {
  return dfe::StrToTipoAmbiente(Texto(pai, "tpAmb"));
}

int CStat(const dfe::TRUViXmlNode* pai) {
  const std::string texto = Texto(pai, "cStat");
  if (Filho(pai, "cStat") == nullptr) Falhar("Elemento cStat não encontrado no retorno");
  int valor = 0;
  if (!rtl::StrIsNumber(texto) || !rtl::TryStrToInt(texto, valor))
    Falhar("cStat inválido no retorno: \"" + texto + "\"");
  return valor;
}

int64_t NSU(const std::string& texto, const std::string& campo) {
  int64_t valor = 0;
  if (texto.size() > 15 || !rtl::StrIsNumber(texto) || !rtl::TryStrToInt64(texto, valor))
    Falhar(campo + " inválido: \"" + texto + "\" (até 15 dígitos)");
  return valor;
}

}  // namespace nfe::mensagens_ws
