#include "fiscal/core/gerador.h"

#include <algorithm>
#include <vector>

#include "fiscal/core/auxiliar.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_writer_internal.h"
#include "platform/rtl/strings.h"

namespace dfe {

namespace {

// The mark that ends a field in a TXT template line ("|TAG¨").
constexpr const char* kFimCampo = "¨";

std::string TrocarGerador(const std::string& s, const std::string& de, const std::string& para) {
  return rtl::StringReplace(s, de, para, rtl::rfReplaceAll);
}

// Whether `texto` begins with one of the items of "|a|b|".
bool ComecaComItem(const std::string& texto, const std::string& itens) {
  for (const auto& item : rtl::SplitString(itens, "|"))
    if (!item.empty() && rtl::StartsStr(item, texto)) return true;
  return false;
}

std::vector<std::string> LinhasGerador(const std::string& texto) {
  rtl::TStringList l;
  l.SetText(texto);
  return {l.begin(), l.end()};
}

// Every "|" up to and including the next "¨" in the template lines.
std::vector<std::string> FragmentosDeCampo(const rtl::TStringList& layout) {
  std::vector<std::string> fragmentos;
  const std::string fim = kFimCampo;
  for (const auto& linha : layout) {
    for (std::size_t i = linha.find('|'); i != std::string::npos; i = linha.find('|', i + 1)) {
      const std::size_t j = linha.find(fim, i + 1);
      if (j == std::string::npos) break;
      std::string f = linha.substr(i, j + fim.size() - i);
      bool novo = true;
      for (const auto& g : fragmentos) novo = novo && g != f;
      if (novo) fragmentos.push_back(std::move(f));
    }
  }
  return fragmentos;
}

}  // namespace

std::string TGerador::Identacao() const {
  const int n = opcoes_.TamanhoIdentacao * nivelIdentacao_;
  return n > 0 ? std::string(static_cast<std::size_t>(n), ' ') : std::string();
}

void TGerador::wGrupo(const std::string& tag, const std::string& id, bool identar) {
  const bool fecha = rtl::StartsStr("/", tag);
  const std::string texto = fecha ? "/" + prefixo_ + tag.substr(1) : prefixo_ + tag;

  gtNivel(id);

  // A tag with an attribute: its value (between the first two double quotes) fills the TXT
  // field named by the text between the first blank and the "=".
  if (rtl::Pos("=\"", texto) > 0 || rtl::Pos("= \"", texto) > 0) {
    const int aspas1 = rtl::Pos("\"", texto);
    const int aspas2 = rtl::Pos("\"", texto, aspas1 + 1);
    const std::string valor =
        aspas2 > 0 ? rtl::Copy(texto, aspas1 + 1, aspas2 - aspas1 - 1)
                   : rtl::Copy(texto, aspas1 + 1, static_cast<int>(texto.size()));
    const int branco = rtl::Pos(" ", texto);
    const int igual = rtl::Pos("=", texto);
    gtCampo(rtl::Copy(texto, branco + 1, igual - branco - 1), valor);
  }

  if (!ComecaComItem(texto, ignorarTagNivel_)) {
    if (!fecha) {
      tagNivel_ += "<" + texto + ">";
    } else {
      const std::string nome = texto.substr(1);
      if (rtl::StartsStr(prefixo_ + "det", nome)) {
        // Closing an item cuts the path back to where the items began.
        const int p = rtl::Pos("<" + prefixo_ + "det", tagNivel_);
        if (p > 0) tagNivel_ = rtl::Copy(tagNivel_, 1, p - 1);
      } else {
        tagNivel_ = rtl::StringReplace(tagNivel_, "<" + nome + ">", "", 0);
      }
    }
  }

  if (identar && fecha) --nivelIdentacao_;
  if (ComecaComItem(texto, ignorarTagIdentacao_)) --nivelIdentacao_;
  if (opcoes_.IdentarXML)
    xml_ += Identacao() + "<" + texto + ">\r\n";
  else
    xml_ += "<" + texto + ">";
  if (identar && !fecha) ++nivelIdentacao_;
}

void TGerador::wCampo(TRUViTipoCampo tipo, const std::string& id, const std::string& tag,
                      int min, int max, int ocorrencias, const TValorCampo& valor,
                      const std::string& descricao, bool parseTextoXml,
                      const std::string& atributo) {
  if (ocorrencias < 0) return;
  const std::string idCampo = rtl::Trim(id);
  const std::string tagCampo = prefixo_ + rtl::Trim(tag);
  const std::string atributoCampo = rtl::Trim(atributo);

  const campo::TCampo c = campo::Formatar(
      tipo, min, max, ocorrencias, valor,
      campo::TRegras{.legado = true, .decimalChar = opcoes_.DecimalChar,
                     .suprimirDecimais = opcoes_.SuprimirDecimais});
  for (const auto& alerta : c.alertas) wAlerta(idCampo, tagCampo, alerta, descricao);

  if (opcoes_.SomenteValidar) return;
  gtCampo(tagCampo, c.vazio ? std::string() : c.texto);

  const std::string attr = atributoCampo.empty() ? std::string() : " " + atributoCampo;
  const bool resumido = opcoes_.TagVaziaNoFormatoResumido;
  if (ocorrencias == 1 && c.vazio) {
    if (opcoes_.IdentarXML)
      xml_ += Identacao() +
              (resumido ? "<" + tagCampo + "/>" : "<" + tagCampo + "></" + tagCampo + ">") +
              "\r\n";
    else
      xml_ += resumido ? "<" + tagCampo + attr + "/>"
                       : "<" + tagCampo + attr + "></" + tagCampo + ">";
  } else if (ocorrencias == 1 || !c.vazio) {
    const std::string conteudo =
        parseTextoXml ? PrepararTextoXmlEscapado(opcoes_.RetirarEspacos, c.texto,
                                                 opcoes_.RetirarAcentos, opcoes_.QuebraLinha, true)
                      : c.texto;
    const std::string elemento = "<" + tagCampo + attr + ">" + conteudo + "</" + tagCampo + ">";
    if (opcoes_.IdentarXML)
      xml_ += Identacao() + elemento + "\r\n";
    else
      xml_ += elemento;
  }
}

void TGerador::wCampoCNPJCPF(const std::string& idCNPJ, const std::string& idCPF,
                             const std::string& cnpjCpf, bool obrigatorio, bool preencheZeros) {
  const int ocorrencias = obrigatorio ? 1 : 0;
  std::string documento = rtl::OnlyNumber(rtl::Trim(cnpjCpf));
  int n = static_cast<int>(documento.size());
  if (n == 0 || n > 11) {
    if (preencheZeros && (ocorrencias != 0 || n > 0) && n != 14) {
      documento = rtl::PadLeft(documento, 14, '0');
      n = 14;
    }
    wCampo(tcStr, idCNPJ, "CNPJ", 0, 14, ocorrencias, documento);
    if (n > 0 && !CNPJValido(documento))
      wAlerta(idCNPJ, "CNPJ", campo::kConteudoInvalido, "CNPJ");
  } else {
    if (preencheZeros && n != 11) {
      documento = rtl::PadLeft(documento, 11, '0');
      n = 11;
    }
    wCampo(tcStr, idCPF, "CPF", 0, 11, ocorrencias, documento);
    if (!CPFValido(documento)) wAlerta(idCPF, "CPF", campo::kConteudoInvalido, "CPF");
  }
  if (n != 0 && n != 11 && n != 14)
    wAlerta(idCNPJ + "-" + idCPF, "CNPJ-CPF", campo::kConteudoInvalido, "CNPJ/CPF");
}

void TGerador::wCampoDocumento(const std::string& id, const std::string& tag, int tamanho,
                               const std::string& descricao, const std::string& documento,
                               int cPais, bool obrigatorio, bool cnpj) {
  if (cPais != 1058) {
    wCampo(tcStr, id, tag, 0, 0, 1, "");
    return;
  }
  const std::string digitos = rtl::OnlyNumber(rtl::Trim(documento));
  wCampo(tcEsp, id, tag, tamanho, tamanho, obrigatorio ? 1 : 0, digitos, descricao);
  if (!(cnpj ? CNPJValido(digitos) : CPFValido(digitos)))
    wAlerta(id, tag, campo::kConteudoInvalido, descricao);
}

void TGerador::wCampoCNPJ(const std::string& id, const std::string& cnpj, int cPais,
                          bool obrigatorio) {
  wCampoDocumento(id, "CNPJ", 14, "CNPJ(MF)", cnpj, cPais, obrigatorio, true);
}

void TGerador::wCampoCPF(const std::string& id, const std::string& cpf, int cPais,
                         bool obrigatorio) {
  wCampoDocumento(id, "CPF", 11, "CPF", cpf, cPais, obrigatorio, false);
}

void TGerador::wAlerta(const std::string& id, const std::string& tag, const std::string& alerta,
                       const std::string& descricao) {
  if (rtl::Trim(alerta).empty()) return;
  std::string s = TrocarGerador(opcoes_.FormatoAlerta, "%TAGNIVEL%", tagNivel_);
  s = TrocarGerador(s, "%TAG%", tag);
  s = TrocarGerador(s, "%ID%", id);
  s = TrocarGerador(s, "%MSG%", alerta);
  s = TrocarGerador(s, "%DESCRICAO%", rtl::Trim(descricao));
  alertas_.Add(s);
}

void TGerador::gtNivel(const std::string& id) {
  idNivel_ = rtl::AnsiUpperCase(id);
  if (layout_.Count() == 0 || idNivel_.empty()) return;
  const std::string marca = "<" + idNivel_ + ">";
  for (const auto& linha : layout_)
    if (rtl::ContainsStr(rtl::AnsiUpperCase(linha), marca)) txt_ += linha + "\r";
}

void TGerador::gtCampo(const std::string& tag, const std::string& conteudo) {
  if (layout_.Count() == 0) return;
  const std::string marca = "<" + idNivel_ + ">";
  std::string campo = "|";
  campo += rtl::AnsiUpperCase(rtl::Trim(tag));
  campo += kFimCampo;
  std::string resultado;
  for (const auto& linha : LinhasGerador(txt_)) {
    const std::string maiusculas = rtl::AnsiUpperCase(linha);
    if (rtl::ContainsStr(maiusculas, marca) && rtl::ContainsStr(maiusculas, campo))
      resultado += rtl::StringReplace(linha, campo, "|" + conteudo, rtl::rfIgnoreCase);
    else
      resultado += linha;
    resultado += "\r";
  }
  txt_ = std::move(resultado);
}

void TGerador::gtAjustarRegistros(const std::string& id) {
  if (layout_.Count() == 0) return;
  const std::vector<std::string> fragmentos = FragmentosDeCampo(layout_);
  rtl::TStringList registros;
  for (std::string linha : LinhasGerador(txt_)) {
    // A record of a group none of whose fields was written.
    if (rtl::ContainsStr(linha, kFimCampo) &&
        std::find(layout_.begin(), layout_.end(), linha) != layout_.end())
      continue;
    const int marcaId = rtl::Pos("^ID^", linha, 2);
    if (marcaId > 0) linha = rtl::Copy(linha, 1, marcaId - 1) + id + linha.substr(marcaId + 3);
    for (const auto& f : fragmentos) linha = TrocarGerador(linha, f, "|");
    const int fimId = rtl::Pos(">", linha);
    if (fimId > 0) {
      linha = rtl::Trim(linha.substr(static_cast<std::size_t>(fimId)));
      const int barra = rtl::Pos("|", linha);
      const std::size_t fimNome = barra > 0 ? static_cast<std::size_t>(barra - 1) : linha.size();
      const std::string nome = linha.substr(0, fimNome);
      if (rtl::UTF8Length(nome) > 2 && !rtl::AnsiSameText(nome, "NOTA FISCAL") &&
          !rtl::CharIsNum(nome.back()))
        linha[fimNome - 1] = rtl::LowerCase(std::string(1, nome.back()))[0];
    }
    registros.Add(linha);
  }
  txt_ = registros.Text();
}

bool TGerador::SalvarArquivo(const std::string& caminhoArquivo, TpcnFormatoGravacao formato) {
  rtl::TStringList arquivo;
  arquivo.Add(formato == fgTXT ? txt_ : xml_);
  arquivo.SaveToFile(caminhoArquivo);
  return true;
}

}  // namespace dfe
