#include "boleto/bancos/banco_vortx.h"

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_inter.h"
#include "boleto/boleto.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Header (type 0), CNAB 400 — Vortx's remittance layout.
constexpr TCampoCnab kHeaderVortx400[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 46, '9', "Código de transmissão"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 110, 'X', "Brancos"},
    {111, 117, '9', "Número sequencial da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalheVortx400[] = {
    {1, 3, '9', "Identificação do registro e tipo de inscrição"},
    {4, 17, '9', "CNPJ/CPF do beneficiário"},
    {18, 24, '9', "Carteira"},
    {25, 29, '9', "Agência"},
    {30, 30, 'X', "Dígito da agência"},
    {31, 37, '9', "Conta corrente"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 65, '9', "Código do banco"},
    {66, 66, '9', "Código da multa"},
    {67, 70, '9', "Percentual da multa"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, 'X', "Brancos"},
    {93, 93, '9', "Emissão do boleto"},
    {94, 108, 'X', "Brancos"},
    {109, 110, '9', "Identificação da ocorrência"},
    {111, 120, '9', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 147, '9', "Banco e agência encarregados"},
    {148, 149, 'B', "Espécie do título"},
    {150, 150, 'X', "Identificação"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Primeira instrução"},
    {159, 160, '9', "Segunda instrução"},
    {161, 173, '9', "Valor de mora ao dia"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 274, 'X', "Nome do pagador"},
    {275, 314, 'X', "Endereço do pagador"},
    {315, 326, 'X', "Mensagem"},
    {327, 334, '9', "CEP do pagador"},
    {335, 394, 'X', "Cidade e UF do pagador"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TRegistroCnab kRegistrosVortx[] = {
    {"Header", 400, Marca400('0'), kHeaderVortx400},
    {"Detalhe", 400, Marca400('1'), kDetalheVortx400},
    {"Trailer", 400, Marca400('9'), kTrailerConvenio400},  // the generic trailer the base writes
};

constexpr TDadosBanco kDadosVortx{
    .Nome = "VORTX",
    .Numero = 310,
    .Digito = 7,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 9,
    .TamanhoCarteira = 3,
    .CodigosMoraAceitos = "012",
    .Ocorrencias = &kOcorrenciasInterVortx,
    .MovimentosLidos = &kMovimentosLidosInter,
};

// The digits of a number field without its leading zeros ("0" for zero), however long: the
// bank's accounts and own numbers do not fit in 32 bits. A text that is no number raises
// rtl::EConvertError naming the field.
std::string NumeroVortx(const std::string& texto, std::string_view campo) {
  const std::string t = rtl::Trim(texto);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos)
    throw rtl::EConvertError("'" + texto + "' não é um número válido para " + std::string(campo) + " no VORTX");
  const auto p = t.find_first_not_of('0');
  return p == std::string::npos ? "0" : t.substr(p);
}

// NumeroVortx zero-filled to `largura`; a number of more digits raises ERUViBoleto naming the
// field rather than lose its first digits.
std::string CampoVortx(const std::string& texto, int largura, std::string_view campo) {
  const std::string n = NumeroVortx(texto, campo);
  if (static_cast<int>(n.size()) > largura)
    throw ERUViBoleto("O número " + n + " não cabe nos " + std::to_string(largura) + " dígitos de " +
                      std::string(campo) + " no código de barras do VORTX");
  return ZerosEsquerda(n, largura);
}

// Compared as numbers: "0012345" is the account "000012345".
bool MesmoNumeroVortx(const std::string& a, const std::string& b) {
  return SemZerosEsquerda(rtl::Trim(a)) == SemZerosEsquerda(rtl::OnlyNumber(b));
}

}  // namespace

std::string PercentualMultaDoValor(const TRUViTitulo& titulo, std::string_view banco) {
  long double percentual = titulo.PercentualMulta;
  if (titulo.MultaValorFixo && titulo.PercentualMulta > 0) {
    const long double valor = titulo.ValorDocumento().ToDouble();
    if (valor <= 0)
      throw ERUViBoleto("Para o banco " + std::string(banco) +
                        " a multa de valor fixo precisa do valor do título para ir como percentual");
    percentual = titulo.PercentualMulta / valor * 100;
  }
  return std::to_string(rtl::Round(percentual * 100));
}

TRUViBancoVortx::TRUViBancoVortx(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosVortx) {}

std::string TRUViBancoVortx::CalcularModulo11(const std::string& texto) {
  const int resto = RestoModulo11(texto, true);
  return resto == 10 ? "0" : std::to_string(resto);
}

std::string TRUViBancoVortx::CalcularDigitoModulo(const std::string& codigo) {
  const std::string digito = CalcularModulo11(codigo);
  return digito == "0" ? "1" : digito;
}

std::string TRUViBancoVortx::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return CalcularModulo11(ZerosEsquerda(NumeroVortx(titulo.NossoNumero(), "o nosso número"), 11));
}

std::string TRUViBancoVortx::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return CampoVortx(c.Agencia(), 4, "a agência") + CampoVortx(c.Conta() + c.ContaDigito, 10, "a conta") +
         CampoVortx(titulo.NossoNumero(), 11, "o nosso número");
}

void TRUViBancoVortx::MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero, std::string& digito) {
  nossoNumero = "0";
  digito = "0";
  const std::string numero = titulo.NossoNumero();
  if (Cedente().ResponEmissao == tbBancoEmite) {
    if (!numero.empty() && numero != std::string(11, '0')) {
      nossoNumero = numero;
      digito = CalcularDigitoVerificador(titulo);
    } else {
      nossoNumero = std::string(static_cast<std::size_t>(CalcularTamMaximoNossoNumero(titulo.Carteira())), '0');
    }
    return;
  }
  nossoNumero = numero;
  if (!numero.empty()) digito = CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoVortx::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoVortx::MontarCampoCodigoCedente(TRUViTitulo&) {
  const std::string& codigo = Cedente().CodigoCedente;
  const std::string agencia = ZerosEsquerda(NumeroVortx(Cedente().Agencia(), "a agência"), 4);
  if (codigo.empty()) return agencia + "/-";
  return agencia + "/" + codigo.substr(0, codigo.size() - 1) + "-" + codigo.substr(codigo.size() - 1);
}

std::string TRUViBancoVortx::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoRejeicaoInter(tipo, codMotivo, true);
}

std::string TRUViBancoVortx::GerarRegistroHeader240(int) {
  throw rtl::Exception("CNAB240 não permitido para o layout deste banco.");
}
void TRUViBancoVortx::LerRetorno240(const TLinhasRetorno&) {
  throw rtl::Exception("CNAB240 não permitido para o layout deste banco.");
}

std::span<const TRegistroCnab> TRUViBancoVortx::RegistrosCnab() const { return kRegistrosVortx; }

void TRUViBancoVortx::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosVortx[0], {"01REMESSA01", "COBRANCA", c.CodigoTransmissao, rtl::RemoveAccents(c.NomeCedente),
                           std::to_string(fpNumero), "Vortx", DataCnab(Agora(), "ddmmyy"), "",
                           std::to_string(numeroRemessa), "", "000001"})));
}

void TRUViBancoVortx::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  for (const char ch : titulo.NumeroDocumento)
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
      throw rtl::Exception("Para o banco Vórtx o campo Número documento pode conter apenas números");
  if (titulo.CodigoMoraJuros != cjValorDia)
    throw rtl::Exception("Para o banco Vórtx os tipos aceitos para a propriedade \"CodigoMoraJuros\" são: [cjValorDia].");
  const bool desconto = titulo.ValorDesconto > rtl::Currency(0);
  if (desconto && titulo.DataDesconto == 0)
    throw rtl::Exception("Para o banco Vórtx informe a propriedade \"DataDesconto\" quando o \"ValorDesconto\" for maior que zero.");
  if (s.Pessoa != pFisica && s.Pessoa != pJuridica)
    throw rtl::Exception("Para o banco Vórtx os tipos aceitos para a propriedade \"Sacado.Pessoa\" são: [pFisica, pJuridica].");
  const std::string ocorrencia = MovimentoDoTitulo(titulo, "01", fpNome);

  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string especie = titulo.EspecieDoc == "DM" ? "01" : titulo.EspecieDoc == "DS" ? "12" : titulo.EspecieDoc;
  const std::string cidade = rtl::PadRight(rtl::Copy(rtl::RemoveAccents(rtl::Trim(s.Cidade)), 1, 10), 10);
  std::string endereco;
  for (const std::string& p : {s.Logradouro, s.Numero, s.Complemento}) endereco += (endereco.empty() ? "" : " ") + rtl::Trim(p);
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosVortx[1],
      {"100", Documento(c.CNPJCPF()), rtl::Trim(titulo.Carteira()), NumeroVortx(c.Agencia(), "a agência"),
       rtl::Copy(c.AgenciaDigito.empty() ? "0" : c.AgenciaDigito, 1, 1), NumeroVortx(c.Conta(), "a conta"),
       titulo.SeuNumero, "310", titulo.PercentualMulta > 0 ? "2" : "0", PercentualMultaDoValor(titulo, "Vórtx"), nossoNumero,
       digito, "",
       c.ResponEmissao == tbCliEmite ? "2" : "1", "", ocorrencia, titulo.NumeroDocumento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "0", especie, "A",
       DataCnab(Agora(), "ddmmyy"), rtl::Trim(titulo.Instrucao1), rtl::Trim(titulo.Instrucao2),
       Centavos(titulo.ValorMoraJuros), desconto ? DataCnab(titulo.DataDesconto, "ddmmyy") : "0",
       Centavos(titulo.ValorDesconto), Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento),
       s.Pessoa == pFisica ? "01" : "02", Documento(s.CNPJCPF), rtl::RemoveAccents(s.NomeSacado),
       rtl::RemoveAccents(endereco), rtl::Copy(rtl::RemoveAccents(rtl::StringReplace(titulo.Mensagem.Text(), "\r\n", " ", rtl::rfReplaceAll)), 1, 12),
       rtl::OnlyNumber(s.CEP), cidade + rtl::Trim(s.UF), std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoVortx::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  TRUViCedente& cedente = Cedente();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    const std::string agencia = Texto(linha, 26, 29), conta = Texto(linha, 31, 37);
    if (!boleto.LeCedenteRetorno && (!MesmoNumeroVortx(agencia, cedente.Agencia()) || !MesmoNumeroVortx(conta, cedente.Conta())))
      throw rtl::Exception("Agencia: " + agencia + " \\ Conta: " + conta + " do arquivo não correspondem aos dados do Cedente!");
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    if (boleto.LeCedenteRetorno) {
      cedente.CodigoCedente = conta;
      cedente.NomeCedente = TextoTrim(header, 47, 76);
      t.SetCarteira(Texto(linha, 22, 24));
      cedente.SetAgencia(agencia);
      cedente.SetConta(conta);
    }
    t.SeuNumero = Texto(linha, 38, 62);
    t.SetNossoNumero(Texto(linha, 71, 81));
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int codigo = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(codigo);
    if (codigo == 3 || codigo == 24 || codigo == 27 || codigo == 32) {
      for (const int coluna : {319, 321, 323, 325, 327}) {
        const std::string motivo = Texto(linha, coluna, coluna + 1);
        if (motivo == "00") continue;
        t.MotivoRejeicaoComando.Add(motivo);
        t.DescricaoMotivoRejeicaoComando.Add(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, rtl::StrToIntDef(rtl::Trim(motivo), 0)));
      }
    }
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    const std::string especie = Texto(linha, 174, 175);
    t.EspecieDoc = rtl::Trim(especie).empty() ? "DM" : especie;
    if (Inteiro(linha, 147, 152) != 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

std::string TRUViBancoVortx::CalcularNomeArquivoRemessa() {
  const TRUViBoleto& boleto = Boleto();
  if (!rtl::Trim(boleto.NomeArqRemessa).empty()) return CaminhoArquivo(boleto.DirArqRemessa, boleto.NomeArqRemessa);
  const std::string prefixo = boleto.PrefixArqRemessa.empty() ? "CVX" : boleto.PrefixArqRemessa;
  const std::string base =
      prefixo + rtl::FormatDateTime("ddmmyy", Agora()) + ZerosEsquerda(Cedente().Conta(), 9);
  const std::string extensao = boleto.Homologacao ? ".TST" : ".REM";
  for (int n = 1; n <= 99; ++n) {
    const std::string nome = CaminhoArquivo(boleto.DirArqRemessa, base + rtl::IntToStrZero(n, 2) + extensao);
    if (!rtl::FileExists(nome)) return nome;
  }
  // A third digit is no name of the bank's; another file would overwrite one of the day's.
  throw ERUViBoleto("Os arquivos de remessa " + base + "01" + extensao + " a " + base + "99" + extensao +
                    " já existem: informe NomeArqRemessa para gerar outro");
}

}  // namespace boleto
