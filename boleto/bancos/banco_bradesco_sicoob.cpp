#include "boleto/bancos/banco_bradesco_sicoob.h"

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_bradesco_motivos.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

constexpr auto kOcorrenciasBradescoSICOOB =
    Juntar(kOcorrenciasBradesco400, std::to_array<TOcorrenciaBanco>({
                                        SoDescricao(68, "68-Acerto dos dados do rateio de Crédito"),
                                        SoDescricao(69, "69-Cancelamento dos dados do rateio"),
                                    }));

constexpr TTabelaOcorrencias kTabelaOcorrenciasBradescoSICOOB{
    .Comum = kOcorrenciasBradescoSICOOB,
    .TipoNaoListado = toRetornoOutrasOcorrencias,
    .CodigoNaoListado = "02",
};

constexpr TDadosBanco kDadosBradescoSICOOB{
    .Nome = "Bradesco",
    .Numero = 237,
    .Digito = 2,
    .NumeroCorrespondente = 756,
    .TamanhoMaximoNossoNum = 6,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .Ocorrencias = &kTabelaOcorrenciasBradescoSICOOB,
    .MovimentosLidos = &kTabelaMovimentosBradesco400,
    .MovimentosEscritos = &kTabelaMovimentosBradesco400,
};

// The groups and codes of the shared reason table this bank has.
constexpr int kConfirmadoBradescoSICOOB[] = {0,  17, 21, 24, 38, 39, 43, 45, 46, 47, 48, 50,
                                             53, 54, 67, 68, 69, 70, 71, 72, 73, 75, 86};
constexpr int kRecusadoBradescoSICOOB[] = {2,  3,  4,  5,  7,  8,  9,  10, 16, 18, 20, 21, 22,
                                           24, 38, 44, 50, 63, 68, 69, 70, 71, 72, 73, 74, 75};
constexpr int kComandoRecusadoBradescoSICOOB[] = {1,  2,  4,  5,  7,  8,  10, 15, 16, 17, 18, 20,
                                                  21, 22, 24, 28, 29, 30, 31, 33, 34, 36, 38, 39,
                                                  40, 41, 42, 45, 46, 47, 48, 50, 53, 60, 85, 86};
constexpr int kAlteracaoRejeitadaBradescoSICOOB[] = {1,  4,  5,  8,  15, 16, 17, 18, 24, 29,
                                                     30, 31, 33, 34, 38, 39, 40, 42, 60, 85};
constexpr int kBaixaRejeitadaBradescoSICOOB[] = {4, 7, 8, 10, 15, 40, 42, 60, 77, 85};
constexpr int kBaixadoAgenciaBradescoSICOOB[] = {0, 14, 15};
constexpr int kBaixadoArquivoBradescoSICOOB[] = {10};
constexpr int kTarifasBradescoSICOOB[] = {3, 4, 8};
constexpr int kDesagendamentoBradescoSICOOB[] = {81, 82};
constexpr int kCepIrregularBradescoSICOOB[] = {48};

constexpr TGrupoMotivosBradesco kGruposBradescoSICOOB[] = {
    {toRetornoRegistroConfirmado, kConfirmadoBradescoSICOOB},
    {toRetornoRegistroRecusado, kRecusadoBradescoSICOOB},
    {toRetornoComandoRecusado, kComandoRecusadoBradescoSICOOB},
    {toRetornoAlteracaoOutrosDadosRejeitada, kAlteracaoRejeitadaBradescoSICOOB},
    {toRetornoBaixaRejeitada, kBaixaRejeitadaBradescoSICOOB},
    {toRetornoBaixadoInstAgencia, kBaixadoAgenciaBradescoSICOOB},
    {toRetornoBaixadoViaArquivo, kBaixadoArquivoBradescoSICOOB},
    {toRetornoDebitoTarifas, kTarifasBradescoSICOOB},
    {toRetornoDesagendamentoDebitoAutomatico, kDesagendamentoBradescoSICOOB},
    {toRetornoEntradaRejeitaCEPIrregular, kCepIrregularBradescoSICOOB},
};
constexpr TMotivoBradesco kMotivosProprioBradescoSICOOB[] = {
    {toRetornoBaixadoInstAgencia, 0, "00-Baixa Comandada"},
};
constexpr TMotivosBancoBradesco kMotivosBradescoSICOOB{.Proprios = kMotivosProprioBradescoSICOOB,
                                                       .Somente = kGruposBradescoSICOOB};

constexpr TEspecieBanco kEspeciesBradescoSICOOB[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"}, {"OU", "99"},
};

// Header record, CNAB 400 — Bradesco for SICOOB collection remittance layout.
constexpr TCampoCnab kHeader400BradescoSICOOB[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e da remessa"},
    {12, 26, 'X', "Literal de serviço"},
    {27, 39, '9', "Agência e dígito"},
    {40, 46, '9', "Código do cedente"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 108, 'X', "Brancos"},
    {109, 110, 'X', "Identificação do sistema"},
    {111, 117, '9', "Número sequencial da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Detail record (type 1), CNAB 400 — same layout.
constexpr TCampoCnab kDetalhe400BradescoSICOOB[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 20, '9', "Zeros"},
    {21, 30, '9', "Agência e dígito"},
    {31, 37, '9', "Código do cedente"},
    {38, 62, 'X', "Controle do participante"},
    {63, 70, '9', "Zeros"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, '9', "Desconto por dia"},
    {93, 93, '9', "Emissão do boleto"},
    {94, 94, 'X', "Débito automático"},
    {95, 108, 'X', "Brancos"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 147, '9', "Banco e agência cobradores"},
    {148, 149, 'X', "Espécie"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Zeros"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, '9', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Primeira mensagem"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 335, 'X', "Branco"},
    {336, 349, '9', "CNPJ/CPF do sacador/avalista"},
    {350, 351, '9', "Tipo de inscrição do sacador/avalista"},
    {352, 394, 'X', "Nome do sacador/avalista"},
    {395, 400, '9', "Número sequencial do registro"},
};

// Message record (type 2), CNAB 400 — same layout.
constexpr TCampoCnab kMensagem400BradescoSICOOB[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 81, 'X', "Mensagem 1"},
    {82, 161, 'X', "Mensagem 2"},
    {162, 241, 'X', "Mensagem 3"},
    {242, 321, 'X', "Mensagem 4"},
    {322, 366, 'X', "Brancos"},
    {367, 369, '9', "Carteira"},
    {370, 394, '9', "Zeros"},
    {395, 400, '9', "Número sequencial do registro"},
};

constexpr TCampoCnab kTrailer400BradescoSICOOB[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

const TRegistroCnab kRegistros400BradescoSICOOB[] = {
    {"Header", 400, Marca400('0'), kHeader400BradescoSICOOB},
    {"Transação", 400, Marca400('1'), kDetalhe400BradescoSICOOB},
    {"Mensagem", 400, Marca400('2'), kMensagem400BradescoSICOOB},
    {"Trailer", 400, Marca400('9'), kTrailer400BradescoSICOOB},
};

std::string PessoaBradescoSICOOB(TRUViPessoa pessoa) {
  return pessoa == pFisica ? "01" : pessoa == pJuridica ? "02" : "00";
}

}  // namespace

TRUViBancoBradescoSICOOB::TRUViBancoBradescoSICOOB(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBradescoSICOOB) {}

std::span<const TRegistroCnab> TRUViBancoBradescoSICOOB::RegistrosCnab() const { return kRegistros400BradescoSICOOB; }

std::string TRUViBancoBradescoSICOOB::MontarNossoNumeroSemDigito(TRUViTitulo& titulo) {
  return rtl::FormatDateTime("yy", titulo.DataDocumento) + ZerosEsquerda(rtl::Trim(Cedente().Convenio), 3) +
         titulo.NossoNumero();
}

std::string TRUViBancoBradescoSICOOB::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco("9" + MontarNossoNumeroSemDigito(titulo));
}

std::string TRUViBancoBradescoSICOOB::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return MontarNossoNumeroSemDigito(titulo) + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBradescoSICOOB::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoBradescoSICOOB::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), 4) + ZerosEsquerda(rtl::OnlyNumber(titulo.Carteira()), 2) +
         ZerosEsquerda(MontarNossoNumeroSemDigito(titulo), 11) + ZerosEsquerda(rtl::RightStr(c.Conta(), 7), 7) + "0";
}

std::string TRUViBancoBradescoSICOOB::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoDoTipoListado(kTabelaOcorrenciasBradescoSICOOB, LayoutRemessa(), tipo);
}

std::string TRUViBancoBradescoSICOOB::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, int codMotivo) {
  return MotivoBradesco(tipo, codMotivo, kMotivosBradescoSICOOB);
}

void TRUViBancoBradescoSICOOB::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400BradescoSICOOB[0],
      {"01REMESSA01", "COBRANCA", c.Agencia() + c.AgenciaDigito, c.CodigoCedente, c.NomeCedente, "756", "BANCOOB",
       DataCnab(Agora(), "ddmmyy"), "", "SX", std::to_string(numeroRemessa), "", "000001"})));
}

void TRUViBancoBradescoSICOOB::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const rtl::TDateTime vencimento = titulo.Vencimento();
  const std::string instrucoes = InstrucoesBradesco400(titulo, movimento);
  const std::string campoNossoNumero = MontarCampoNossoNumero(titulo);
  const rtl::TStringList& mensagem = titulo.Mensagem;
  const TRUViSacadoAvalista& avalista = s.SacadoAvalista;
  const int sequencia = remessa.Count() + 1;
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistros400BradescoSICOOB[1],
      {"1", "", c.Agencia() + c.AgenciaDigito, c.CodigoCedente,
       titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero, "", campoNossoNumero.substr(0, 11),
       CalcularDigitoVerificador(titulo), Centavos(titulo.ValorDescontoAntDia),
       c.ResponEmissao == tbCliEmite ? "2" : "1", "N", "", movimento,
       titulo.NumeroDocumento.empty() ? titulo.SeuNumero : titulo.NumeroDocumento, DataCnab(vencimento, "ddmmyy"),
       Centavos(titulo.ValorDocumento()), "", CodigoEspecie(kEspeciesBradescoSICOOB, rtl::Trim(titulo.EspecieDoc)),
       "N", DataCnab(titulo.DataDocumento, "ddmmyy"), instrucoes, Centavos(titulo.ValorMoraJuros),
       titulo.DataDesconto < rtl::EncodeDate(2000, 1, 1) ? "000000" : DataCnab(titulo.DataDesconto, "ddmmyy"),
       Centavos(titulo.ValorDesconto), "", Centavos(titulo.ValorAbatimento), PessoaBradescoSICOOB(s.Pessoa),
       Documento(s.CNPJCPF), s.NomeSacado,
       s.Logradouro + " " + s.Numero + " " + s.Bairro + " " + s.Cidade + " " + s.UF,
       mensagem.Count() > 0 ? mensagem[0] : "", rtl::OnlyNumber(s.CEP), "", Documento(avalista.CNPJCPF),
       PessoaBradescoSICOOB(avalista.Pessoa), avalista.NomeAvalista, std::to_string(sequencia)})));
  // The message record is a line of its own: the lines after it count it.
  if (mensagem.Count() >= 2) {
    const auto linha = [&](int i) { return i < mensagem.Count() ? mensagem[i] : std::string(); };
    remessa.Add(rtl::UpperCase(MontarRegistro(
        kRegistros400BradescoSICOOB[2], {"2", linha(1), linha(2), linha(3), linha(4), "",
                                         std::to_string(InteiroDef(titulo.Carteira(), 0)), "",
                                         std::to_string(sequencia + 1)})));
  }
}

void TRUViBancoBradescoSICOOB::GerarRegistroTrailler400(rtl::TStringList& remessa) {
  remessa.Add(MontarRegistro(kRegistros400BradescoSICOOB[3], {"9", "", std::to_string(remessa.Count() + 1)}));
}

void TRUViBancoBradescoSICOOB::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumeroCorrespondente) RetornoDeOutroBanco();
  const std::string nome = TextoTrim(header, 47, 76);
  const std::string agencia = TextoTrim(header, 101, 100 + fpTamanhoAgencia);
  const std::string agenciaDigito = Texto(header, 105, 105);
  const std::string conta = TextoTrim(header, 106, 105 + fpTamanhoConta);
  const std::string contaDigito = Texto(header, 113, 113);
  boleto.NumeroArquivo = static_cast<int>(Inteiro(header, 109, 113));
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);

  const std::string_view detalhe = retorno.Count() > 1 ? retorno[1] : std::string_view();
  const std::string documento = Texto(detalhe, 4, 17);
  ValidarDadosRetorno(agencia, conta, false, documento);
  TRUViCedente& cedente = Cedente();
  // The kind first: the document setter reads it to tell a CPF from a CNPJ.
  cedente.TipoInscricao = Inteiro(detalhe, 2, 3) == 1 ? pFisica : pJuridica;
  cedente.NomeCedente = nome;
  DocumentoCedenteRetorno(documento);
  cedente.SetAgencia(agencia);
  cedente.AgenciaDigito = agenciaDigito;
  cedente.SetConta(conta);
  cedente.ContaDigito = contaDigito;

  boleto.ListadeBoletos().Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    t.SeuNumero = Texto(linha, 38, 62);
    t.NumeroDocumento = Texto(linha, 117, 126);
    const int ocorrencia = static_cast<int>(Inteiro(linha, 109, 110));
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(ocorrencia);
    LerMotivosBradesco400(*this, linha, ocorrencia, t);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Coluna(linha, 147, 148) != "00") t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    LerValoresDetalhe400(linha, t);
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.ValorOutrasDespesas = Valor(linha, 189, 201);
    t.SetCarteira(Texto(linha, 108, 108));
    t.SetNossoNumero(Texto(linha, 76, 81));
    if (Inteiro(linha, 296, 301) != 0) t.DataCredito = Data(retorno, linha, 296, 298, 300, 2);
  }
}

}  // namespace boleto
